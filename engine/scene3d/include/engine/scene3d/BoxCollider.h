#pragma once

#include "engine/scene3d/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { center_ = center; }
    // Full edge lengths.
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) { size_ = size; }

  protected:
    std::optional<LocalHit> intersectLocal(Vec3 origin, Vec3 direction) const override;

  private:
    Vec3 center_;
    Vec3 size_ = Vec3::one();
};

}  // namespace engine
