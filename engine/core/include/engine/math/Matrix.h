#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// Column-major 4x4 affine matrix: m[column][row].
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Mat4 inverseAffine() const;

    Vec3 translation() const { return {m[3][0], m[3][1], m[3][2]}; }
    // Splits into translation, rotation and scale (no shear assumed).
    void decompose(Vec3& position, Quat& rotation, Vec3& scale) const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

}  // namespace engine
