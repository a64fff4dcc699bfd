#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/scene3d/ColliderPointerHandler.h"

namespace globelens {

// A place marker on the weather globe: while a finger that went down on it stays down, it
// searches for its place on every frame. A search whose request is still in flight is not
// sent again, so holding the marker asks once and each new press asks again.
class TQBtn : public engine::Component, public engine::ColliderPointerHandler {
  public:
    // The place name the marker stands for.
    std::string str;

    void onPress(const engine::PointerEvent&) override { Press(); }
    void onDrag(const engine::PointerEvent&) override { Press(); }
    void Press();
};

}  // namespace globelens
