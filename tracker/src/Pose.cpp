#include "tracker/Pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tracker {

Vec3 Pose::apply(const Vec3& p) const {
    const auto& r = rotation;
    return {r[0] * p[0] + r[1] * p[1] + r[2] * p[2] + translation[0],
            r[3] * p[0] + r[4] * p[1] + r[5] * p[2] + translation[1],
            r[6] * p[0] + r[7] * p[1] + r[8] * p[2] + translation[2]};
}

Pose Pose::inverse() const {
    Pose out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out.rotation[i * 3 + j] = rotation[j * 3 + i];
        }
    }
    for (int i = 0; i < 3; ++i) {
        out.translation[i] =
            -(out.rotation[i * 3] * translation[0] + out.rotation[i * 3 + 1] * translation[1] +
              out.rotation[i * 3 + 2] * translation[2]);
    }
    return out;
}

Pose Pose::operator*(const Pose& other) const {
    Pose out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                sum += rotation[i * 3 + k] * other.rotation[k * 3 + j];
            }
            out.rotation[i * 3 + j] = sum;
        }
    }
    out.translation = apply(other.translation);
    return out;
}

Quaternion Pose::quaternion() const {
    const auto& m = rotation;
    const double trace = m[0] + m[4] + m[8];
    Quaternion q;
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        q = {0.25 * s, (m[7] - m[5]) / s, (m[2] - m[6]) / s, (m[3] - m[1]) / s};
    } else if (m[0] > m[4] && m[0] > m[8]) {
        const double s = 2.0 * std::sqrt(1.0 + m[0] - m[4] - m[8]);
        q = {(m[7] - m[5]) / s, 0.25 * s, (m[1] + m[3]) / s, (m[2] + m[6]) / s};
    } else if (m[4] > m[8]) {
        const double s = 2.0 * std::sqrt(1.0 + m[4] - m[0] - m[8]);
        q = {(m[2] - m[6]) / s, (m[1] + m[3]) / s, 0.25 * s, (m[5] + m[7]) / s};
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m[8] - m[0] - m[4]);
        q = {(m[3] - m[1]) / s, (m[2] + m[6]) / s, (m[5] + m[7]) / s, 0.25 * s};
    }
    if (q[0] < 0.0) {
        for (double& c : q) {
            c = -c;
        }
    }
    return q;
}

Pose Pose::fromQuaternion(const Quaternion& input, const Vec3& translation) {
    const double norm = std::sqrt(input[0] * input[0] + input[1] * input[1] + input[2] * input[2] +
                                  input[3] * input[3]);
    Quaternion q =
        norm > 0.0 ? Quaternion{input[0] / norm, input[1] / norm, input[2] / norm, input[3] / norm}
                   : Quaternion{1, 0, 0, 0};
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    Pose out;
    out.rotation = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                    2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                    2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
    out.translation = translation;
    return out;
}

Pose Pose::fromAxisAngle(const Vec3& axis, double angle, const Vec3& translation) {
    const double norm = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (norm == 0.0) {
        Pose out;
        out.translation = translation;
        return out;
    }
    const double s = std::sin(angle / 2.0) / norm;
    return fromQuaternion({std::cos(angle / 2.0), axis[0] * s, axis[1] * s, axis[2] * s},
                          translation);
}

Pose Pose::fromEulerDegrees(double rx, double ry, double rz, const Vec3& translation) {
    const double k = std::numbers::pi / 180.0;
    const Pose x = fromAxisAngle({1, 0, 0}, rx * k, {0, 0, 0});
    const Pose y = fromAxisAngle({0, 1, 0}, ry * k, {0, 0, 0});
    const Pose z = fromAxisAngle({0, 0, 1}, rz * k, {0, 0, 0});
    Pose out = z * y * x;
    out.translation = translation;
    return out;
}

double rotationDifferenceDegrees(const Pose& a, const Pose& b) {
    // trace(Ra^T Rb) = 1 + 2 cos(angle)
    double trace = 0.0;
    for (int i = 0; i < 9; ++i) {
        trace += a.rotation[i] * b.rotation[i];
    }
    const double c = std::clamp((trace - 1.0) / 2.0, -1.0, 1.0);
    return std::acos(c) * 180.0 / std::numbers::pi;
}

double translationDistance(const Pose& a, const Pose& b) {
    const double dx = a.translation[0] - b.translation[0];
    const double dy = a.translation[1] - b.translation[1];
    const double dz = a.translation[2] - b.translation[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace tracker
