#pragma once

#include "engine/math/Vector.h"

namespace engine {

// How a picture lies on the screen: scaled by `scale` and moved by `offset`. Points of both
// are in pixels from the top-left corner with y down, a pixel covering one unit (the picture's
// first pixel is 0..1 across).
struct PictureFit {
    float scale = 1;
    Vec2 offset;

    // Fills the screen keeping the picture's shape; the overhang is cropped evenly on both
    // sides. A picture or screen without area gives the identity.
    static PictureFit cover(Vec2 pictureSize, Vec2 screenSize);

    Vec2 toScreen(Vec2 picturePoint) const { return offset + picturePoint * scale; }
    Vec2 toPicture(Vec2 screenPoint) const { return (screenPoint - offset) * (1 / scale); }
};

}  // namespace engine
