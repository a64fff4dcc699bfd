#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Lifeline.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class Node;

// Behaviour attached to a node. The engine calls the hooks below; an exception escaping a
// hook is logged with the component's type and the node's name and the frame goes on.
//
//   onCreate      once, when the node is first active in a loaded scene
//   onEnable      each time the component becomes enabled and its node active in a loaded scene
//   onStart       once, at the beginning of the first frame after the first enable
//   onFixedUpdate each physics step (fixed 0.02 s of game time; several in a long frame)
//   onUpdate      each frame, after the physics steps
//   onLateUpdate  each frame, after updates and routines
//   onDisable     when it stops being enabled-and-active (also before destruction)
//   onDestroy     when it or its node is destroyed, if onCreate ran
class Component : public Tracked {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return running_; }
    bool started() const { return started_; }

    // Starts a stepwise routine owned by this component; it runs at once up to its first
    // wait. Fails when the node is not active: routines belong to live objects.
    void startRoutine(std::string name, Routine routine);
    void startRoutine(Routine routine) { startRoutine({}, std::move(routine)); }
    // Stops every running instance of the named routine.
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Convenience for the owning node's engine-wide lookups.
    template <typename T>
    T* getComponent() const;

  protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class Node;
    friend class Engine;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool startQueued_ = false;
    std::size_t runIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
