#include "engine/scene3d/Frustum.h"

namespace engine {

namespace {
// Signed distances (scaled) of a camera-space point outside each of the six planes; positive
// means outside that plane.
void outside(Vec3 c, float tanX, float tanY, float nearClip, float farClip, float out[6]) {
    out[0] = nearClip - c.z;
    out[1] = c.z - farClip;
    out[2] = c.x - c.z * tanX;
    out[3] = -c.x - c.z * tanX;
    out[4] = c.y - c.z * tanY;
    out[5] = -c.y - c.z * tanY;
}
}  // namespace

Frustum::Frustum(const Mat4& worldToCamera, float tanHalfWidth, float tanHalfHeight, float nearClip,
                 float farClip)
    : worldToCamera_(worldToCamera),
      tanX_(tanHalfWidth),
      tanY_(tanHalfHeight),
      near_(nearClip),
      far_(farClip) {}

bool Frustum::contains(Vec3 world) const {
    float d[6];
    outside(worldToCamera_.transformPoint(world), tanX_, tanY_, near_, far_, d);
    for (float v : d)
        if (v > 0)
            return false;
    return true;
}

bool Frustum::intersects(const Mat4& localToWorld, const Bounds& local) const {
    const Mat4 toCamera = worldToCamera_ * localToWorld;
    bool allOutside[6] = {true, true, true, true, true, true};
    for (int i = 0; i < 8; ++i) {
        float d[6];
        outside(toCamera.transformPoint(local.corner(i)), tanX_, tanY_, near_, far_, d);
        for (int p = 0; p < 6; ++p)
            allOutside[p] = allOutside[p] && d[p] > 0;
    }
    for (bool o : allOutside)
        if (o)
            return false;
    return true;
}

}  // namespace engine
