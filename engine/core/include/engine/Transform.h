#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Node;

// Local pose of a node relative to its parent; world values are derived on demand.
class Transform {
  public:
    explicit Transform(Node& owner) : owner_(owner) {}

    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) { position_ = p; }
    // Euler angles in degrees (z, then x, then y), as written in scene data.
    Vec3 localEulerAngles() const { return euler_; }
    void setLocalEulerAngles(Vec3 degrees);
    Quat localRotation() const { return rotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }

    Mat4 localMatrix() const { return Mat4::trs(position_, rotation_, scale_); }
    Mat4 worldMatrix() const;
    Vec3 position() const { return worldMatrix().translation(); }
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setWorldPose(const Mat4& world);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    Node& node() const { return owner_; }

  private:
    Node& owner_;
    Vec3 position_;
    Vec3 euler_;
    Quat rotation_;
    Vec3 scale_ = Vec3::one();
};

}  // namespace engine
