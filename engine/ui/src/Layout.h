#pragma once

#include "engine/Node.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// A node's rectangle in its own space and the map from that space to screen pixels
// (screen = origin + local * scale, per axis; the layout has no rotation).
struct Frame {
    Rect local;
    Vec2 origin;
    Vec2 scale{1, 1};

    Vec2 toScreen(Vec2 p) const { return {origin.x + p.x * scale.x, origin.y + p.y * scale.y}; }
    Vec2 fromScreen(Vec2 p) const {
        return {scale.x != 0 ? (p.x - origin.x) / scale.x : 0,
                scale.y != 0 ? (p.y - origin.y) / scale.y : 0};
    }
    Rect screenRect() const {
        return Rect::fromCorners(toScreen(local.min), toScreen(local.max()));
    }
};

// The frame of a canvas: the whole screen, pivot at its centre, scaled by the canvas scale.
Frame canvasFrame(const Canvas& canvas);
// The frame of a node laid out inside its parent's frame.
Frame childFrame(const Frame& parent, const RectTransform& rect);
// The frame of any node: its canvas's, its own rectangle's, or its parent's when it has
// neither (the screen at one pixel a unit above every canvas).
Frame frameOf(const Node& node);
// The frame a node's rectangle is laid out against.
Frame parentFrameOf(const Node& node);

}  // namespace engine::ui
