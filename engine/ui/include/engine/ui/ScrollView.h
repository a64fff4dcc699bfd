#pragma once

#include "engine/Lifeline.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class ScrollMovement {
    Unrestricted,
    // The content cannot be pulled away from the viewport's edges: content larger than the
    // viewport always covers it, smaller content stays at the viewport's top-left.
    Clamped,
};

// Pans its content with one finger, and with the mouse wheel while the mouse is over the
// viewport (kPixelsPerWheel screen pixels a unit of the wheel axis, vertically when it scrolls so).
// The content offset is the content's anchored position. Disabling the component
// (setEnabled(false)) stops panning, for gestures that take over the fingers. The viewport is the
// node's own rectangle unless one is given.
class ScrollView : public Selectable, public DragHandler {
  public:
    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* content) { content_ = content; }
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void setVertical(bool v) { vertical_ = v; }
    ScrollMovement movement() const { return movement_; }
    void setMovement(ScrollMovement m) { movement_ = m; }

    Vec2 contentOffset() const;
    // Moves the content to an offset, kept in bounds when clamped.
    void setContentOffset(Vec2 offset);
    // Moves the content by a distance in screen pixels, on the axes that scroll.
    void scrollByScreen(Vec2 pixels);

    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;

    static constexpr float kPixelsPerWheel = 600;

  protected:
    void onDisable() override { dragPointer_ = -1; }
    void onUpdate() override;

  private:
    void clampContent();

    WeakRef<RectTransform> content_;
    WeakRef<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    ScrollMovement movement_ = ScrollMovement::Clamped;
    // The finger that pans; a second finger's drag does not add to it.
    int dragPointer_ = -1;
};

}  // namespace engine::ui
