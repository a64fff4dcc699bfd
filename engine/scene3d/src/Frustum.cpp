#include "engine/scene3d/Frustum.h"

namespace engine {

namespace {
// Signed distances (scaled) of a camera-space point outside each of the six planes; positive
// means outside that plane.
struct Edges {
    float left, right, bottom, top, near, far;
};

void outside(Vec3 c, const Edges& b, float out[6]) {
    out[0] = b.near - c.z;
    out[1] = c.z - b.far;
    out[2] = c.x - c.z * b.right;
    out[3] = c.z * b.left - c.x;
    out[4] = c.y - c.z * b.top;
    out[5] = c.z * b.bottom - c.y;
}
}  // namespace

Frustum::Frustum(const Mat4& worldToCamera, float left, float right, float bottom, float top,
                 float nearClip, float farClip)
    : worldToCamera_(worldToCamera),
      left_(left),
      right_(right),
      bottom_(bottom),
      top_(top),
      near_(nearClip),
      far_(farClip) {}

bool Frustum::contains(Vec3 world) const {
    float d[6];
    outside(worldToCamera_.transformPoint(world), {left_, right_, bottom_, top_, near_, far_}, d);
    for (float v : d)
        if (v > 0)
            return false;
    return true;
}

bool Frustum::intersects(const Mat4& localToWorld, const Bounds& local) const {
    const Mat4 toCamera = worldToCamera_ * localToWorld;
    const Edges b{left_, right_, bottom_, top_, near_, far_};
    bool allOutside[6] = {true, true, true, true, true, true};
    for (int i = 0; i < 8; ++i) {
        float d[6];
        outside(toCamera.transformPoint(local.corner(i)), b, d);
        for (int p = 0; p < 6; ++p)
            allOutside[p] = allOutside[p] && d[p] > 0;
    }
    for (bool o : allOutside)
        if (o)
            return false;
    return true;
}

}  // namespace engine
