#include "engine/math/Matrix.h"

#include <cmath>

namespace engine {
Mat4 Mat4::trs(Vec3 p, Quat q, Vec3 s) {
    Mat4 r;
    const Vec3 cx = q * Vec3{s.x, 0, 0};
    const Vec3 cy = q * Vec3{0, s.y, 0};
    const Vec3 cz = q * Vec3{0, 0, s.z};
    r.m[0][0] = cx.x, r.m[0][1] = cx.y, r.m[0][2] = cx.z, r.m[0][3] = 0;
    r.m[1][0] = cy.x, r.m[1][1] = cy.y, r.m[1][2] = cy.z, r.m[1][3] = 0;
    r.m[2][0] = cz.x, r.m[2][1] = cz.y, r.m[2][2] = cz.z, r.m[2][3] = 0;
    r.m[3][0] = p.x, r.m[3][1] = p.y, r.m[3][2] = p.z, r.m[3][3] = 1;
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[k][row] * b.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Mat4 Mat4::inverseAffine() const {
    // Inverse of the upper 3x3 by cofactors, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Mat4 r;
    if (std::fabs(det) < 1e-12f)
        return r;
    const float inv = 1.0f / det;
    // r = adj / det, stored column-major.
    r.m[0][0] = A * inv;
    r.m[1][0] = -(b * i - c * h) * inv;
    r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[2][1] = -(a * f - c * d) * inv;
    r.m[0][2] = C * inv;
    r.m[1][2] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    const Vec3 t = r.transformVector(translation());
    r.m[3][0] = -t.x, r.m[3][1] = -t.y, r.m[3][2] = -t.z;
    return r;
}

void Mat4::decompose(Vec3& position, Quat& rotation, Vec3& scale) const {
    position = translation();
    Vec3 cx{m[0][0], m[0][1], m[0][2]};
    Vec3 cy{m[1][0], m[1][1], m[1][2]};
    Vec3 cz{m[2][0], m[2][1], m[2][2]};
    scale = {cx.length(), cy.length(), cz.length()};
    if (cx.cross(cy).dot(cz) < 0)
        scale.x = -scale.x;
    if (scale.x != 0)
        cx = cx / scale.x;
    if (scale.y != 0)
        cy = cy / scale.y;
    if (scale.z != 0)
        cz = cz / scale.z;
    // Rotation matrix to quaternion.
    const float trace = cx.x + cy.y + cz.z;
    Quat q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (cy.z - cz.y) / s;
        q.y = (cz.x - cx.z) / s;
        q.z = (cx.y - cy.x) / s;
    } else if (cx.x > cy.y && cx.x > cz.z) {
        const float s = std::sqrt(1.0f + cx.x - cy.y - cz.z) * 2.0f;
        q.w = (cy.z - cz.y) / s;
        q.x = 0.25f * s;
        q.y = (cy.x + cx.y) / s;
        q.z = (cz.x + cx.z) / s;
    } else if (cy.y > cz.z) {
        const float s = std::sqrt(1.0f + cy.y - cx.x - cz.z) * 2.0f;
        q.w = (cz.x - cx.z) / s;
        q.x = (cy.x + cx.y) / s;
        q.y = 0.25f * s;
        q.z = (cz.y + cy.z) / s;
    } else {
        const float s = std::sqrt(1.0f + cz.z - cx.x - cy.y) * 2.0f;
        q.w = (cx.y - cy.x) / s;
        q.x = (cz.x + cx.z) / s;
        q.y = (cz.y + cy.z) / s;
        q.z = 0.25f * s;
    }
    rotation = q.normalized();
}

}  // namespace engine
