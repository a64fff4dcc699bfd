#pragma once

#include "engine/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;

// The rectangle of a UI node, laid out against its parent's rectangle:
// - the anchors (fractions of the parent rectangle, 0..1 per axis) give a reference box; equal
//   anchors pin a point, different ones stretch with the parent;
// - the size is the box's size plus sizeDelta;
// - the pivot (a fraction of the node's own rectangle) sits at anchoredPosition from the point
//   of the box that the pivot names.
// The parent rectangle is that of the nearest ancestor with a RectTransform or a Canvas (the
// screen when there is none). The node's local scale (x, y) scales the rectangle about its
// pivot, and its children with it; rotation and depth are not used by the layout.
class RectTransform : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v) { anchorMin_ = v; }
    void setAnchorMax(Vec2 v) { anchorMax_ = v; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void setPivot(Vec2 v) { pivot_ = v; }
    void setAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    void setSizeDelta(Vec2 v) { sizeDelta_ = v; }

    // The rectangle in the node's own space: the pivot at the origin, before the node's scale.
    Rect rect() const;
    Vec2 size() const { return rect().size; }
    // Give the rectangle this width or height, keeping the anchors (sizeDelta changes).
    void setWidth(float width);
    void setHeight(float height);

    // Where the rectangle is, with every scale applied: in canvas units from the canvas's
    // lower-left corner, and in screen pixels.
    Rect canvasRect() const;
    Rect screenRect() const;
    // A screen point in the node's own space (relative to the pivot) and back.
    Vec2 screenToLocal(Vec2 screen) const;
    Vec2 localToScreen(Vec2 local) const;

    // The canvas the node is laid out on: on its own node or the nearest ancestor's.
    Canvas* canvas() const;

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine::ui
