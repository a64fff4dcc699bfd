#include "engine/ui/RectTransform.h"

#include "Layout.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

Rect RectTransform::rect() const {
    return frameOf(node()).local;
}

void RectTransform::setWidth(float width) {
    const float parent = parentFrameOf(node()).local.width();
    sizeDelta_.x = width - parent * (anchorMax_.x - anchorMin_.x);
}

void RectTransform::setHeight(float height) {
    const float parent = parentFrameOf(node()).local.height();
    sizeDelta_.y = height - parent * (anchorMax_.y - anchorMin_.y);
}

Rect RectTransform::screenRect() const {
    return frameOf(node()).screenRect();
}

Rect RectTransform::canvasRect() const {
    const Rect r = screenRect();
    const Canvas* c = canvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    if (s == 0)
        return r;
    return {r.min * (1 / s), r.size * (1 / s)};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
    return frameOf(node()).fromScreen(screen);
}

Vec2 RectTransform::localToScreen(Vec2 local) const {
    return frameOf(node()).toScreen(local);
}

Canvas* RectTransform::canvas() const {
    return node().getComponentInParent<Canvas>();
}

}  // namespace engine::ui
