#pragma once

#include "engine/Component.h"
#include "engine/media/Color.h"

namespace engine::ui {

// A widget that draws something in its node's rectangle. Only graphics take part in hit tests:
// a graphic that is shown (visible, enabled, its node active) and is a raycast target blocks
// the pointer for everything drawn below it.
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool v) { raycastTarget_ = v; }

    // Drawn this frame: visible, enabled and on a live, active node.
    bool isShown() const { return visible_ && isActiveAndEnabled(); }
    bool acceptsPointer() const { return raycastTarget_ && isShown(); }

  private:
    Color color_{255, 255, 255, 255};
    bool visible_ = true;
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
