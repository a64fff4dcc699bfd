#pragma once

#include "engine/scene3d/PointerEvent.h"

namespace engine {

// Implemented by components that react to fingers on a collider of their node or of a node
// below it (the nearest node with such a component, from the hit collider's node upwards,
// gets the events). Only enabled components on active nodes are called.
//
//   onPress    the frame a finger goes down on the object
//   onDrag     every later frame while that finger stays down, wherever it moves
//   onRelease  the frame the finger lifts (or the touch is cancelled)
class ColliderPointerHandler {
  public:
    virtual ~ColliderPointerHandler() = default;
    virtual void onPress(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onRelease(const PointerEvent&) {}
};

}  // namespace engine
