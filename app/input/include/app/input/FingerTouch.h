#pragma once

#include "engine/Component.h"
#include "engine/Input.h"

namespace globelens {

// Touch handling for a 3D object: one finger dragging turns it about its parent's axes, two
// fingers pinching scale it within (minScale, maxScale) on every axis.
class FingerTouch : public engine::Component {
  public:
    float minScale = 0.3f;
    float maxScale = 3.0f;
    engine::Touch oldTouch1;
    engine::Touch oldTouch2;

  protected:
    void onUpdate() override;
};

}  // namespace globelens
