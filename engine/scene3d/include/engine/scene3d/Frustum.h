#pragma once

#include "engine/math/Matrix.h"
#include "engine/scene3d/Bounds.h"

namespace engine {

// The volume a perspective camera sees, for culling. Tests are conservative: a box reported
// outside is certainly outside; one reported inside may only come close to a corner.
class Frustum {
  public:
    // `worldToCamera` maps world points into the camera's frame (x right, y up, z along the
    // view); the tangents are those of the half angles of the view.
    Frustum(const Mat4& worldToCamera, float tanHalfWidth, float tanHalfHeight, float nearClip,
            float farClip);

    bool contains(Vec3 world) const;
    // The box `local` carried into the world by `localToWorld` (an oriented box).
    bool intersects(const Mat4& localToWorld, const Bounds& local) const;

  private:
    Mat4 worldToCamera_;
    float tanX_, tanY_, near_, far_;
};

}  // namespace engine
