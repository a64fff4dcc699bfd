#pragma once

#include "engine/math/Vector.h"
#include "engine/scene3d/CameraIntrinsics.h"

namespace engine {

// Where a camera's view lands on the screen. A point (x, y, z) of the camera's frame (x right,
// y up, z along the view) lands at (x / z * scale.x + shift.x, y / z * scale.y + shift.y) in
// view units, -1..1 across the screen from left to right and from bottom to top.
struct ScreenProjection {
    Vec2 screenSize{1, 1};
    Vec2 scale{1, 1};
    Vec2 shift;

    // A view centred on the screen, `verticalDegrees` high.
    static ScreenProjection fromFieldOfView(float verticalDegrees, Vec2 screenSize);
    // The view of a camera whose picture covers the screen as PictureFit::cover lays it, so
    // that a point lands on the pixel where the picture shows it.
    static ScreenProjection fromPicture(const CameraIntrinsics& intrinsics, Vec2 screenSize);

    // In screen pixels from the bottom-left corner, y up, and z the depth along the view;
    // a point at depth 0 lands on the view's centre.
    Vec3 toScreen(Vec3 cameraPoint) const;
    // The direction through a screen point, in the camera's frame, with unit depth.
    Vec3 direction(Vec2 screenPoint) const;

    // x / z at the screen's left and right edges, y / z at its bottom and top.
    float left() const { return (-1 - shift.x) / scale.x; }
    float right() const { return (1 - shift.x) / scale.x; }
    float bottom() const { return (-1 - shift.y) / scale.y; }
    float top() const { return (1 - shift.y) / scale.y; }
};

}  // namespace engine
