#pragma once

#include <memory>
#include <string_view>

#include "engine/LinkOpener.h"

namespace engine::ui {

// Opens links with the system's opener and, where that cannot be run, shows the link on the
// screen instead (LinkSheet), so that a phone can open it.
class ShownLinkOpener : public LinkOpener {
  public:
    explicit ShownLinkOpener(std::shared_ptr<LinkOpener> system) : system_(std::move(system)) {}
    void open(std::string_view url) override;

  private:
    std::shared_ptr<LinkOpener> system_;
};

}  // namespace engine::ui
