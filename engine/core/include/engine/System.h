#pragma once

namespace engine {

class Engine;

// A service the frame loop drives besides components: web requests, tracking, audio, the
// renderer. Systems run in the order they were added.
class System {
  public:
    virtual ~System() = default;
    // After input, before components start and update.
    virtual void onFrameBegin(Engine&) {}
    // After the components enabled since the last frame have started, before the physics
    // steps and updates: for systems that report events to components (tracking), so that a
    // scene's components have registered for them by then.
    virtual void onFrameStarted(Engine&) {}
    // After destruction, last in the frame.
    virtual void onFrameEnd(Engine&) {}
};

}  // namespace engine
