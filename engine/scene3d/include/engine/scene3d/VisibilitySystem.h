#pragma once

#include "engine/System.h"

namespace engine {

// Checks, at the end of every frame (when the scene has its final poses), which enabled mesh
// renderers the main camera sees. Without a main camera nothing is seen.
class VisibilitySystem : public System {
  public:
    void onFrameEnd(Engine& engine) override;
};

}  // namespace engine
