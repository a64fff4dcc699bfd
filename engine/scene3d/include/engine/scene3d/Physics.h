#pragma once

#include <optional>
#include <vector>

#include "engine/scene3d/Collider.h"
#include "engine/scene3d/Ray.h"
#include "engine/scene3d/RaycastHit.h"

namespace engine {

// Queries over every collider enabled on an active node.
class Physics {
  public:
    // The nearest hit within maxDistance; among equally near ones, the collider enabled first.
    static std::optional<RaycastHit> raycast(const Ray& ray,
                                             float maxDistance = Collider::kNoLimit);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray,
                                              float maxDistance = Collider::kNoLimit);
};

}  // namespace engine
