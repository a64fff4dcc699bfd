#include "engine/scene3d/Camera.h"

#include "LiveList.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine {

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

void Camera::setPictureIntrinsics(const CameraIntrinsics& intrinsics) {
    if (intrinsics.valid())
        intrinsics_ = intrinsics;
    else
        intrinsics_.reset();
}

ScreenProjection Camera::screenProjection() const {
    return intrinsics_ ? ScreenProjection::fromPicture(*intrinsics_, screenSize())
                       : ScreenProjection::fromFieldOfView(fieldOfView_, screenSize());
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = node().transform();
    return Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverseAffine();
}

Mat4 Camera::projectionMatrix() const {
    const ScreenProjection view = screenProjection();
    Mat4 p;
    p.m[0][0] = view.scale.x;
    p.m[1][1] = view.scale.y;
    p.m[2][0] = view.shift.x;
    p.m[2][1] = view.shift.y;
    p.m[2][2] = (far_ + near_) / (far_ - near_);
    p.m[2][3] = 1;
    p.m[3][2] = -2.0f * far_ * near_ / (far_ - near_);
    p.m[3][3] = 0;
    return p;
}

Frustum Camera::frustum() const {
    const ScreenProjection view = screenProjection();
    return Frustum(worldToCameraMatrix(), view.left(), view.right(), view.bottom(), view.top(),
                   near_, far_);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return screenProjection().toScreen(worldToCameraMatrix().transformPoint(world));
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    // Unit depth, so scaling it by the near distance lands on the near plane.
    const Vec3 local = screenProjection().direction(screen);
    const Transform& t = node().transform();
    const Quat q = t.rotation();
    const Vec3 toNear = q * (local * near_);
    return {t.position() + toNear, (q * local).normalized()};
}

}  // namespace engine
