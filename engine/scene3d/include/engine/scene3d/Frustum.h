#pragma once

#include "engine/math/Matrix.h"
#include "engine/scene3d/Bounds.h"

namespace engine {

// The volume a perspective camera sees, for culling. Tests are conservative: a box reported
// outside is certainly outside; one reported inside may only come close to a corner.
class Frustum {
  public:
    // `worldToCamera` maps world points into the camera's frame (x right, y up, z along the
    // view); inside, x / z runs from `left` to `right` and y / z from `bottom` to `top`.
    Frustum(const Mat4& worldToCamera, float left, float right, float bottom, float top,
            float nearClip, float farClip);

    bool contains(Vec3 world) const;
    // The box `local` carried into the world by `localToWorld` (an oriented box).
    bool intersects(const Mat4& localToWorld, const Bounds& local) const;

  private:
    Mat4 worldToCamera_;
    float left_, right_, bottom_, top_, near_, far_;
};

}  // namespace engine
