#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace engine::ui {

class Text;

// A link the system could not open, shown over everything in the active scene: its QR code,
// for a phone's camera, the address as text that a tap selects (whole, as an address bar does)
// and the desktop's copy shortcut then copies, and a copy button that puts the address on the
// engine's Clipboard. The screen behind is dimmed and takes no touches. A tap anywhere else
// closes it, as does the next scene.
class LinkSheet : public Component, public PointerClickHandler {
  public:
    static LinkSheet& show(Engine& engine, std::string url);

    const std::string& url() const { return url_; }
    bool addressSelected() const { return selected_; }
    // Puts the address on the clipboard and says on the button whether that worked.
    void copy();

    void onPointerClick(const PointerEvent& event) override;

    // Above the app's canvases.
    static constexpr int kSortOrder = 32000;

  protected:
    void onUpdate() override;

  private:
    void select(bool on);

    std::string url_;
    bool selected_ = false;
    // Children of the sheet's own node, which goes with them.
    Node* address_ = nullptr;
    Node* selection_ = nullptr;
    Node* copyButton_ = nullptr;
    Text* copyLabel_ = nullptr;
};

}  // namespace engine::ui
