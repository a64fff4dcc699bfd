#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Engine;
}

namespace engine::ui {

// A link the system could not open, shown over everything in the active scene: its QR code,
// for a phone's camera, and the address as text; the screen behind is dimmed and takes no
// touches. A tap anywhere closes it, as does the next scene.
class LinkSheet : public Component, public PointerClickHandler {
  public:
    static LinkSheet& show(Engine& engine, std::string url);

    const std::string& url() const { return url_; }
    void onPointerClick(const PointerEvent& event) override;

    // Above the app's canvases.
    static constexpr int kSortOrder = 32000;

  private:
    std::string url_;
};

}  // namespace engine::ui
