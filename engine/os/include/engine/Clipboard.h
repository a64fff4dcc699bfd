#pragma once

#include <string>
#include <string_view>

namespace engine {

// The system's clipboard for text; an engine service (engine.provide<Clipboard>(...)). A
// window's front end provides the desktop's, a headless one a clipboard of its own.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Puts UTF-8 text on the clipboard; throws std::runtime_error when the system refuses it.
    virtual void setText(std::string_view text) = 0;
    // The text on the clipboard, empty when it holds none.
    virtual std::string text() const = 0;
};

// A clipboard inside the process, for runs without a desktop.
class MemoryClipboard : public Clipboard {
  public:
    void setText(std::string_view text) override { text_ = text; }
    std::string text() const override { return text_; }

  private:
    std::string text_;
};

}  // namespace engine
