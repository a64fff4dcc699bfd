#pragma once

#include "engine/scene3d/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { center_ = center; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

  protected:
    std::optional<LocalHit> intersectLocal(Vec3 origin, Vec3 direction) const override;

  private:
    Vec3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
