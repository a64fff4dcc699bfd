#pragma once

#include "engine/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

enum class CanvasScaleMode {
    // One canvas unit is scaleFactor() pixels, whatever the screen.
    ConstantPixelSize,
    // The canvas keeps about the reference resolution's size in units: the scale follows the
    // screen's width, its height or a blend of both (matchWidthOrHeight 0 = width, 1 = height,
    // blended in log space so that doubling one and halving the other cancels at 0.5).
    ScaleWithScreenSize,
};

// The root of a UI tree, on the scene's "UIRoot" node. Its rectangle is the screen; widgets are
// laid out in canvas units, which the scale turns into pixels. Canvases with a higher sort
// order are drawn and hit above the others; with equal orders, the later one in the scenes.
class Canvas : public Component {
  public:
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 size) { referenceResolution_ = size; }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match) { match_ = match; }
    // The scale used in ConstantPixelSize mode.
    void setConstantScale(float scale) { constantScale_ = scale; }
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // Pixels per canvas unit for the current screen.
    float scaleFactor() const;
    Vec2 screenSize() const;
    // The screen in canvas units.
    Vec2 size() const;
    // The canvas rectangle in its own space (pivot at the centre).
    Rect rect() const;
    // A screen point relative to the canvas's pivot, in canvas units.
    Vec2 screenToCanvas(Vec2 screen) const;

  private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{800, 600};
    float match_ = 0;
    float constantScale_ = 1;
    int sortOrder_ = 0;
};

}  // namespace engine::ui
