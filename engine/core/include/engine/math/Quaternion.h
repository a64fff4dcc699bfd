#pragma once

#include "engine/math/Vector.h"

namespace engine {

// Unit quaternion. Euler angles are in degrees and follow the left-handed, y-up convention of
// the scene data: a rotation applies z first, then x, then y (about the parent's axes).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat axisAngle(Vec3 axis, float degrees);
    static Quat fromEuler(Vec3 degrees);
    // Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    Vec3 toEuler() const;  // each angle in [0, 360)
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;

    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
};

// Degrees between two rotations, 0..180.
float angleBetween(Quat a, Quat b);

}  // namespace engine
