#include "engine/scene3d/Camera.h"

#include <cmath>

#include "LiveList.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine {

namespace {
constexpr float kDeg = 0.017453292519943295f;
}

Camera* Camera::main() {
    for (Camera* c : detail::LiveList<Camera>::items())
        if (c->taggedMain_)
            return c;
    return nullptr;
}

void Camera::onEnable() {
    detail::LiveList<Camera>::add(this);
}

void Camera::onDisable() {
    detail::LiveList<Camera>::remove(this);
}

Vec2 Camera::screenSize() const {
    return engine().input().screenSize();
}

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::tanHalfHeight() const {
    return std::tan(fieldOfView_ * 0.5f * kDeg);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = node().transform();
    return Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverseAffine();
}

Mat4 Camera::projectionMatrix() const {
    const float f = 1.0f / tanHalfHeight();
    Mat4 p;
    p.m[0][0] = f / aspect();
    p.m[1][1] = f;
    p.m[2][2] = (far_ + near_) / (far_ - near_);
    p.m[2][3] = 1;
    p.m[3][2] = -2.0f * far_ * near_ / (far_ - near_);
    p.m[3][3] = 0;
    return p;
}

Frustum Camera::frustum() const {
    const float ty = tanHalfHeight();
    return Frustum(worldToCameraMatrix(), ty * aspect(), ty, near_, far_);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 c = worldToCameraMatrix().transformPoint(world);
    const Vec2 s = screenSize();
    const float ty = tanHalfHeight();
    if (c.z == 0)
        return {s.x * 0.5f, s.y * 0.5f, 0};
    const float nx = c.x / (c.z * ty * aspect());
    const float ny = c.y / (c.z * ty);
    return {(nx + 1) * 0.5f * s.x, (ny + 1) * 0.5f * s.y, c.z};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    const Vec2 s = screenSize();
    const float ty = tanHalfHeight();
    const float nx = s.x > 0 ? screen.x / s.x * 2 - 1 : 0;
    const float ny = s.y > 0 ? screen.y / s.y * 2 - 1 : 0;
    // Direction in the camera frame with unit depth, so scaling it by the near distance lands
    // on the near plane.
    const Vec3 local{nx * ty * aspect(), ny * ty, 1};
    const Transform& t = node().transform();
    const Quat q = t.rotation();
    const Vec3 toNear = q * (local * near_);
    return {t.position() + toNear, (q * local).normalized()};
}

}  // namespace engine
