#pragma once

#include "engine/math/Vector.h"

namespace engine {

// A pinhole camera's model for pictures of `pictureSize` pixels: focal lengths and principal
// point in pixels, measured from the picture's top-left corner with y down and pixel centres
// at whole numbers (the first pixel covers -0.5..0.5), as vision libraries give them.
struct CameraIntrinsics {
    Vec2 pictureSize;
    float fx = 0;
    float fy = 0;
    float cx = 0;
    float cy = 0;

    bool valid() const { return fx > 0 && fy > 0 && pictureSize.x > 0 && pictureSize.y > 0; }
    friend bool operator==(const CameraIntrinsics&, const CameraIntrinsics&) = default;
};

}  // namespace engine
