#pragma once

#include "engine/Component.h"
#include "engine/scene3d/VisibilityListener.h"

namespace globelens {

// Whether a camera sees the renderer on this node.
class BIMInScene : public engine::Component, public engine::VisibilityListener {
  public:
    bool InScene = false;

    void onBecameVisible(engine::MeshRenderer&) override { InScene = true; }
    void onBecameInvisible(engine::MeshRenderer&) override { InScene = false; }
};

}  // namespace globelens
