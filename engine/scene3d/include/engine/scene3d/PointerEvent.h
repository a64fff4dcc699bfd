#pragma once

#include "engine/math/Vector.h"
#include "engine/scene3d/RaycastHit.h"

namespace engine {

// One finger's contact with a collider. `hit` is where the press met the object and stays the
// same for the drag and release of that press; positions are screen pixels (bottom-left, y up).
struct PointerEvent {
    int touchId = 0;
    Vec2 position;
    // Movement since the previous frame.
    Vec2 delta;
    RaycastHit hit;
};

}  // namespace engine
