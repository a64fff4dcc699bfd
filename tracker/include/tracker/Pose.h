#pragma once

#include <array>

namespace tracker {

using Vec3 = std::array<double, 3>;
// Unit quaternion as (w, x, y, z).
using Quaternion = std::array<double, 4>;

// A rigid transform. A target's pose maps target coordinates into camera coordinates, in
// metres: the target's origin is the picture centre, x runs to the picture's right, y toward
// its bottom and z into the picture; the camera looks along +z with x right and y down.
struct Pose {
    // Row-major 3x3 rotation.
    std::array<double, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vec3 translation{0, 0, 0};

    Vec3 apply(const Vec3& point) const;
    Pose inverse() const;
    // (this * other).apply(p) == this->apply(other.apply(p))
    Pose operator*(const Pose& other) const;

    Quaternion quaternion() const;
    static Pose fromQuaternion(const Quaternion& q, const Vec3& translation);
    // Rotation about the unit axis by `angle` radians.
    static Pose fromAxisAngle(const Vec3& axis, double angle, const Vec3& translation);
    // Rotation Rz * Ry * Rx with angles in degrees.
    static Pose fromEulerDegrees(double rx, double ry, double rz, const Vec3& translation);
};

// Angle in degrees of the rotation that takes a's orientation to b's.
double rotationDifferenceDegrees(const Pose& a, const Pose& b);
double translationDistance(const Pose& a, const Pose& b);

}  // namespace tracker
