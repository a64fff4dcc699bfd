#pragma once

#include <optional>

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
    void setContent(RectTransform* content);
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void setVertical(bool v) { vertical_ = v; }
    ScrollMovement movement() const { return movement_; }
    void setMovement(ScrollMovement m) { movement_ = m; }

    // The part of the content in view along one axis, as fractions of the content's length:
    // where the view begins (0 at the content's top or left edge) and how much of it shows.
    struct Span {
        float start = 0;
        float size = 1;
        bool atStart() const { return start <= 0.001f; }
        bool atEnd() const { return start + size >= 0.999f; }
    };
    // None when the axis does not scroll or all of the content shows on it.
    std::optional<Span> verticalSpan() const;
    std::optional<Span> horizontalSpan() const;
    // A thin bar just outside the viewport's right (or bottom) edge that shows where the view
    // is, drawn while there is more content than shows.
    bool showsIndicator() const { return showsIndicator_; }
    void setShowsIndicator(bool v) { showsIndicator_ = v; }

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
    bool showsIndicator_ = true;
    ScrollMovement movement_ = ScrollMovement::Clamped;
    // The finger that pans; a second finger's drag does not add to it.
    int dragPointer_ = -1;
};

}  // namespace engine::ui
