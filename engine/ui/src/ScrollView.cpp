#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "Layout.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Out of line: a reference to a rectangle needs the rectangle's whole type.
void ScrollView::setContent(RectTransform* content) {
    content_ = content;
}

void ScrollView::setViewport(RectTransform* viewport) {
    viewport_ = viewport;
}

RectTransform* ScrollView::viewport() const {
    if (RectTransform* v = viewport_.get())
        return v;
    return node().getComponent<RectTransform>();
}

namespace {

// The span along one axis of a content `length` long, seen through a view `shown` long that
// begins `into` the content.
std::optional<ScrollView::Span> spanAlong(float length, float shown, float into) {
    // Half a pixel of slack: a content as long as its view does not scroll.
    if (length <= shown + 0.5f)
        return std::nullopt;
    const float start = std::clamp(into / length, 0.0f, 1.0f);
    return ScrollView::Span{start, std::min(shown / length, 1.0f - start)};
}

// Screen pixels in the units of a content's parent, which its offset is measured in.
Vec2 toParentUnits(const Node& content, Vec2 pixels) {
    const Frame parent = parentFrameOf(content);
    return {parent.scale.x != 0 ? pixels.x / parent.scale.x : 0,
            parent.scale.y != 0 ? pixels.y / parent.scale.y : 0};
}

}  // namespace

std::optional<ScrollView::Span> ScrollView::verticalSpan() const {
    const RectTransform* c = content_.get();
    const RectTransform* v = viewport();
    if (!vertical_ || !c || !v || c == v)
        return std::nullopt;
    const Rect cr = c->screenRect();
    const Rect vr = v->screenRect();
    return spanAlong(cr.height(), vr.height(), cr.max().y - vr.max().y);
}

std::optional<ScrollView::Span> ScrollView::horizontalSpan() const {
    const RectTransform* c = content_.get();
    const RectTransform* v = viewport();
    if (!horizontal_ || !c || !v || c == v)
        return std::nullopt;
    const Rect cr = c->screenRect();
    const Rect vr = v->screenRect();
    return spanAlong(cr.width(), vr.width(), vr.min.x - cr.min.x);
}

Vec2 ScrollView::contentOffset() const {
    const RectTransform* c = content_.get();
    return c ? c->anchoredPosition() : Vec2{};
}

void ScrollView::setContentOffset(Vec2 offset) {
    RectTransform* c = content_.get();
    if (!c)
        return;
    c->setAnchoredPosition(offset);
    clampContent();
}

void ScrollView::scrollByScreen(Vec2 pixels) {
    RectTransform* c = content_.get();
    if (!c)
        return;
    Vec2 d = toParentUnits(c->node(), pixels);
    if (!horizontal_)
        d.x = 0;
    if (!vertical_)
        d.y = 0;
    setContentOffset(c->anchoredPosition() + d);
}

void ScrollView::onUpdate() {
    const Input& input = engine().input();
    const float wheel = input.wheel();
    const RectTransform* v = viewport();
    if (wheel == 0 || !v || !input.pointerPosition() ||
        !v->screenRect().contains(*input.pointerPosition()))
        return;
    // The wheel turned towards the user shows what is further down (or right).
    if (vertical_)
        scrollByScreen({0, -wheel * kPixelsPerWheel});
    else
        scrollByScreen({wheel * kPixelsPerWheel, 0});
}

void ScrollView::clampContent() {
    RectTransform* c = content_.get();
    const RectTransform* v = viewport();
    if (movement_ != ScrollMovement::Clamped || !c || !v || v == c)
        return;
    const Rect cr = c->screenRect();
    const Rect vr = v->screenRect();
    Vec2 shift;
    // Horizontal: larger content covers the viewport, smaller sits at its left edge.
    if (cr.width() <= vr.width())
        shift.x = vr.min.x - cr.min.x;
    else if (cr.min.x > vr.min.x)
        shift.x = vr.min.x - cr.min.x;
    else if (cr.max().x < vr.max().x)
        shift.x = vr.max().x - cr.max().x;
    // Vertical: smaller content sits at the top edge.
    if (cr.height() <= vr.height())
        shift.y = vr.max().y - cr.max().y;
    else if (cr.max().y < vr.max().y)
        shift.y = vr.max().y - cr.max().y;
    else if (cr.min.y > vr.min.y)
        shift.y = vr.min.y - cr.min.y;
    if (!horizontal_)
        shift.x = 0;
    if (!vertical_)
        shift.y = 0;
    if (shift.x == 0 && shift.y == 0)
        return;
    c->setAnchoredPosition(c->anchoredPosition() + toParentUnits(c->node(), shift));
}

void ScrollView::onBeginDrag(const PointerEvent& event) {
    if (dragPointer_ < 0)
        dragPointer_ = event.pointerId;
}

void ScrollView::onDrag(const PointerEvent& event) {
    // A finger that was dragging while panning was off takes over when it comes back on.
    if (dragPointer_ < 0)
        dragPointer_ = event.pointerId;
    if (event.pointerId != dragPointer_ || !isInteractable())
        return;
    scrollByScreen(event.delta);
}

void ScrollView::onEndDrag(const PointerEvent& event) {
    if (event.pointerId == dragPointer_)
        dragPointer_ = -1;
}

}  // namespace engine::ui
