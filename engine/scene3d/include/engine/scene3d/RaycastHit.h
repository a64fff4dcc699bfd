#pragma once

#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Node;

// Where a ray met a collider. `distance` is along the ray from its origin, in world units.
struct RaycastHit {
    Collider* collider = nullptr;
    Node* node = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

}  // namespace engine
