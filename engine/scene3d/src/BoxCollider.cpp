#include "engine/scene3d/BoxCollider.h"

#include <cmath>
#include <limits>

namespace engine {

std::optional<Collider::LocalHit> BoxCollider::intersectLocal(Vec3 origin, Vec3 direction) const {
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float c[3] = {center_.x, center_.y, center_.z};
    const float h[3] = {std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f,
                        std::fabs(size_.z) * 0.5f};
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float lo = c[i] - h[i], hi = c[i] + h[i];
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo || o[i] > hi)
                return std::nullopt;
            continue;
        }
        float t1 = (lo - o[i]) / d[i];
        float t2 = (hi - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
    }
    if (enterAxis < 0 || tExit < tEnter || tEnter < 0)
        return std::nullopt;  // missed, behind the origin, or the origin is inside
    Vec3 normal;
    const float sign = d[enterAxis] > 0 ? -1.0f : 1.0f;
    (enterAxis == 0 ? normal.x : enterAxis == 1 ? normal.y : normal.z) = sign;
    return LocalHit{tEnter, normal};
}

}  // namespace engine
