#pragma once

#include <string>
#include <string_view>

namespace engine {

// Opens a link with the system's handler for links.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void open(std::string_view url) = 0;
};

// Runs the desktop's opener (xdg-open) with the link as its one argument, never through a
// shell, and does not wait for it.
class SystemLinkOpener : public LinkOpener {
  public:
    explicit SystemLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    void open(std::string_view url) override;

  private:
    std::string program_;
};

// For runs without a window: logs the link ("link: URL") and starts nothing.
class LoggedLinkOpener : public LinkOpener {
  public:
    void open(std::string_view url) override;
};

}  // namespace engine
