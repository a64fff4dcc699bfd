#include "engine/ui/PortraitRect.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

void swapValue(std::optional<Vec2>& value, Vec2 (RectTransform::*get)() const,
               void (RectTransform::*set)(Vec2), RectTransform& rect) {
    if (!value)
        return;
    const Vec2 old = (rect.*get)();
    (rect.*set)(*value);
    value = old;
}

}  // namespace

void PortraitRect::exchange(RectTransform& rect, Values& v) {
    swapValue(v.anchorMin, &RectTransform::anchorMin, &RectTransform::setAnchorMin, rect);
    swapValue(v.anchorMax, &RectTransform::anchorMax, &RectTransform::setAnchorMax, rect);
    swapValue(v.pivot, &RectTransform::pivot, &RectTransform::setPivot, rect);
    swapValue(v.anchoredPosition, &RectTransform::anchoredPosition,
              &RectTransform::setAnchoredPosition, rect);
    swapValue(v.sizeDelta, &RectTransform::sizeDelta, &RectTransform::setSizeDelta, rect);
}

void PortraitRect::apply() {
    // Runs every frame: the shape is checked before the rectangle is looked up.
    const Vec2 screen = engine().input().screenSize();
    const bool portrait = screen.y > screen.x;
    if (portrait == applied_)
        return;
    auto* rect = node().getComponent<RectTransform>();
    if (!rect)
        return;
    exchange(*rect, other_);
    applied_ = portrait;
}

}  // namespace engine::ui
