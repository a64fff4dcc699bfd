#pragma once

namespace engine {

class MeshRenderer;

// Implemented by components that want to know when the renderer on their node comes into the
// main camera's view or leaves it (and when it is disabled while seen).
class VisibilityListener {
  public:
    virtual ~VisibilityListener() = default;
    virtual void onBecameVisible(MeshRenderer&) {}
    virtual void onBecameInvisible(MeshRenderer&) {}
};

}  // namespace engine
