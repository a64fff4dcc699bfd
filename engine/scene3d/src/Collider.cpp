#include "engine/scene3d/Collider.h"

#include <cmath>

#include "LiveList.h"
#include "engine/Node.h"

namespace engine {

namespace {
bool degenerate(const Mat4& m) {
    for (int c = 0; c < 3; ++c) {
        const float l = m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2];
        if (!(l > 1e-12f))
            return true;
    }
    return false;
}
}  // namespace

std::optional<RaycastHit> Collider::raycast(const Ray& ray, float maxDistance) const {
    const Mat4 world = node().transform().worldMatrix();
    if (degenerate(world))
        return std::nullopt;  // scaled flat: nothing to hit
    const Vec3 dir = ray.direction.normalized();
    if (dir.length() == 0)
        return std::nullopt;
    // Test in the node's space with the same ray parameter, so t stays a world distance.
    const Mat4 inv = world.inverseAffine();
    const auto local = intersectLocal(inv.transformPoint(ray.origin), inv.transformVector(dir));
    if (!local || local->t > maxDistance)
        return std::nullopt;
    // Normals go by the inverse transpose.
    const Vec3 n = local->normal;
    const Vec3 normal{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                      inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                      inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z};
    RaycastHit hit;
    hit.collider = const_cast<Collider*>(this);
    hit.node = &node();
    hit.distance = local->t;
    hit.point = ray.origin + dir * local->t;
    hit.normal = normal.normalized();
    return hit;
}

void Collider::onEnable() {
    detail::LiveList<Collider>::add(this);
}

void Collider::onDisable() {
    detail::LiveList<Collider>::remove(this);
}

}  // namespace engine
