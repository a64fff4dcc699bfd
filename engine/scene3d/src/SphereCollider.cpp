#include "engine/scene3d/SphereCollider.h"

#include <cmath>

namespace engine {

std::optional<Collider::LocalHit> SphereCollider::intersectLocal(Vec3 origin,
                                                                 Vec3 direction) const {
    if (radius_ <= 0)
        return std::nullopt;
    const Vec3 o = origin - center_;
    const float a = direction.dot(direction);
    const float b = 2 * o.dot(direction);
    const float c = o.dot(o) - radius_ * radius_;
    const float disc = b * b - 4 * a * c;
    if (a <= 0 || disc < 0)
        return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0)
        return std::nullopt;  // behind the origin, or the origin is inside
    return LocalHit{t, (o + direction * t) / radius_};
}

}  // namespace engine
