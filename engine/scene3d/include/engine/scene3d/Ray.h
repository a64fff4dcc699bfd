#pragma once

#include "engine/math/Vector.h"

namespace engine {

// A half-line in world space. Distances along it are in world units when `direction` has unit
// length, which everything that makes rays here ensures.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
