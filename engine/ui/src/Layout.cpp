#include "Layout.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Frame canvasFrame(const Canvas& canvas) {
    const float s = canvas.scaleFactor();
    const Vec2 screen = canvas.screenSize();
    return {canvas.rect(), screen * 0.5f, {s, s}};
}

Frame childFrame(const Frame& parent, const RectTransform& rt) {
    const Rect& p = parent.local;
    const Vec2 boxMin = p.min + mul(p.size, rt.anchorMin());
    const Vec2 boxMax = p.min + mul(p.size, rt.anchorMax());
    const Vec2 box = boxMax - boxMin;
    const Vec2 size = box + rt.sizeDelta();
    const Vec2 pivotAt = boxMin + mul(box, rt.pivot()) + rt.anchoredPosition();
    const Vec3 s3 = rt.node().transform().localScale();
    Frame f;
    f.local = {{-size.x * rt.pivot().x, -size.y * rt.pivot().y}, size};
    f.origin = parent.toScreen(pivotAt);
    f.scale = mul(parent.scale, {s3.x, s3.y});
    return f;
}

Frame parentFrameOf(const Node& node) {
    if (Node* parent = node.parent())
        return frameOf(*parent);
    const Vec2 screen = node.engine().input().screenSize();
    return {{{0, 0}, screen}, {0, 0}, {1, 1}};
}

Frame frameOf(const Node& node) {
    if (const auto* canvas = node.getComponent<Canvas>())
        return canvasFrame(*canvas);
    const Frame parent = parentFrameOf(node);
    if (const auto* rt = node.getComponent<RectTransform>())
        return childFrame(parent, *rt);
    return parent;
}

}  // namespace engine::ui
