#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned box given by its centre and full size.
struct Bounds {
    Vec3 center;
    Vec3 size;

    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    bool contains(Vec3 p) const;
    // The eight corners, in the order of the bits of the index (x, then y, then z).
    Vec3 corner(int index) const;
    // The axis-aligned box around this box carried by `m`.
    Bounds transformed(const Mat4& m) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
