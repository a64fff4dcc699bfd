#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Matrix.h"

namespace engine {

namespace {
constexpr float kDeg = 0.017453292519943295f;
constexpr float kRad = 57.29577951308232f;

float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0)
        a += 360.0f;
    if (a >= 360.0f - 1e-4f)
        a = 0;
    return a;
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    const Vec3 n = axis.normalized();
    const float h = degrees * kDeg * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::fromEuler(Vec3 d) {
    return axisAngle(Vec3::up(), d.y) * axisAngle(Vec3::right(), d.x) *
           axisAngle(Vec3::forward(), d.z);
}

Quat Quat::normalized() const {
    const float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l <= 0)
        return {};
    return {x / l, y / l, z / l, w / l};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = u.cross(v) * 2.0f;
    return v + t * q.w + u.cross(t);
}

Vec3 Quat::toEuler() const {
    // Inverse of R = Ry * Rx * Rz.
    const Quat q = normalized();
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: put the whole remaining turn into y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             kRad;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad;
        ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             kRad;
        ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             kRad;
    }
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f.length() == 0)
        return {};
    Vec3 r = up.cross(f);
    if (r.length() < 1e-6f)
        r = Vec3::right();
    r = r.normalized();
    const Vec3 u = f.cross(r);
    Mat4 m;
    m.m[0][0] = r.x, m.m[0][1] = r.y, m.m[0][2] = r.z;
    m.m[1][0] = u.x, m.m[1][1] = u.y, m.m[1][2] = u.z;
    m.m[2][0] = f.x, m.m[2][1] = f.y, m.m[2][2] = f.z;
    Vec3 p, s;
    Quat q;
    m.decompose(p, q, s);
    return q;
}

float angleBetween(Quat a, Quat b) {
    const Quat d = (a.inverse() * b).normalized();
    const float w = std::fabs(d.w) > 1 ? 1 : std::fabs(d.w);
    return 2.0f * std::acos(w) * kRad;
}

}  // namespace engine
