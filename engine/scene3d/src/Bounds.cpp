#include "engine/scene3d/Bounds.h"

#include <algorithm>

namespace engine {

bool Bounds::contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vec3 Bounds::corner(int index) const {
    const Vec3 lo = min(), hi = max();
    return {(index & 1) ? hi.x : lo.x, (index & 2) ? hi.y : lo.y, (index & 4) ? hi.z : lo.z};
}

Bounds Bounds::transformed(const Mat4& m) const {
    Vec3 lo = m.transformPoint(corner(0));
    Vec3 hi = lo;
    for (int i = 1; i < 8; ++i) {
        const Vec3 p = m.transformPoint(corner(i));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace engine
