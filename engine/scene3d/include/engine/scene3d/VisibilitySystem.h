#pragma once

#include <vector>

#include "engine/Lifeline.h"
#include "engine/System.h"

namespace engine {

class MeshRenderer;

// Checks, at the end of every frame (when the scene has its final poses), which enabled mesh
// renderers the main camera sees. Without a main camera nothing is seen.
class VisibilitySystem : public System {
  public:
    void onFrameEnd(Engine& engine) override;

  private:
    // Kept between frames so that a frame allocates nothing once the scene has settled.
    std::vector<WeakRef<MeshRenderer>> renderers_;
};

}  // namespace engine
