#include "engine/Transform.h"

#include "engine/Node.h"

namespace engine {

void Transform::setLocalEulerAngles(Vec3 degrees) {
    euler_ = degrees;
    rotation_ = Quat::fromEuler(degrees);
}

void Transform::setLocalRotation(Quat q) {
    rotation_ = q.normalized();
    euler_ = rotation_.toEuler();
}

Mat4 Transform::worldMatrix() const {
    const Mat4 local = localMatrix();
    const Node* parent = owner_.parent();
    return parent ? parent->transform().worldMatrix() * local : local;
}

Quat Transform::rotation() const {
    Quat q = rotation_;
    for (const Node* p = owner_.parent(); p; p = p->parent())
        q = p->transform().rotation_ * q;
    return q.normalized();
}

Vec3 Transform::lossyScale() const {
    Vec3 p, s;
    Quat q;
    worldMatrix().decompose(p, q, s);
    return s;
}

void Transform::setPosition(Vec3 world) {
    const Node* parent = owner_.parent();
    position_ =
        parent ? parent->transform().worldMatrix().inverseAffine().transformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
    const Node* parent = owner_.parent();
    setLocalRotation(parent ? parent->transform().rotation().inverse() * world : world);
}

void Transform::setWorldPose(const Mat4& world) {
    const Node* parent = owner_.parent();
    const Mat4 local = parent ? parent->transform().worldMatrix().inverseAffine() * world : world;
    Vec3 p, s;
    Quat q;
    local.decompose(p, q, s);
    position_ = p;
    scale_ = s;
    setLocalRotation(q);
}

}  // namespace engine
