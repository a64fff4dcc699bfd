#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine::ui {

Vec2 Canvas::screenSize() const {
    return node().engine().input().screenSize();
}

float Canvas::scaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize)
        return constantScale_;
    const Vec2 screen = screenSize();
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution_.x <= 0 ||
        referenceResolution_.y <= 0)
        return 1;
    const float w = std::log2(screen.x / referenceResolution_.x);
    const float h = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(w + (h - w) * match_);
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return s > 0 ? screenSize() * (1 / s) : screenSize();
}

Rect Canvas::rect() const {
    const Vec2 s = size();
    return {s * -0.5f, s};
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    const float s = scaleFactor();
    const Vec2 rel = screen - screenSize() * 0.5f;
    return s > 0 ? rel * (1 / s) : rel;
}

}  // namespace engine::ui
