#pragma once

#include <limits>
#include <optional>

#include "engine/Component.h"
#include "engine/scene3d/Ray.h"
#include "engine/scene3d/RaycastHit.h"

namespace engine {

// A shape for hit tests, given in its node's space (so it turns and scales with the node; a
// sphere under an uneven scale is an ellipsoid). Only colliders enabled on active nodes take
// part in queries. A ray that starts inside a shape does not hit it.
class Collider : public Component {
  public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kNoLimit) const;

  protected:
    // The entry of the local ray o + t·d (d not of unit length) into the shape, with t ≥ 0,
    // and the outward normal there, in the node's space.
    struct LocalHit {
        float t;
        Vec3 normal;
    };
    virtual std::optional<LocalHit> intersectLocal(Vec3 origin, Vec3 direction) const = 0;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
