#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/scene3d/AnimatorController.h"

namespace engine {

// Runs an AnimatorController on one layer (layer 0): it starts in the entry state, and after
// updates and routines each frame it takes at most one transition whose conditions hold, so a
// parameter set by a routine shows in the current state by that frame's end. The state's clock
// is game time and stands still while the component is disabled.
class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(AnimatorController controller) { setController(std::move(controller)); }

    const AnimatorController& controller() const { return controller_; }
    // Resets the parameters to their defaults and enters the entry state.
    void setController(AnimatorController controller);

    bool hasParameter(std::string_view name) const;
    // An unknown parameter is logged and ignored (getBool then reads false).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // Null on any layer but 0, or when the controller has no states.
    const AnimatorState* currentState(int layer = 0) const;
    // The clip of the current state; null when there is none.
    const AnimationClip* currentClip(int layer = 0) const;
    // Seconds since the current state was entered.
    double stateTime() const;
    // stateTime over the clip's length (past 1 once a clip has played through).
    double normalizedTime() const;

    // Enters a state directly; an unknown name is logged and changes nothing.
    bool play(std::string_view state);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

  private:
    int parameterIndex(std::string_view name) const;
    bool holds(const AnimatorTransition& t) const;
    void enter(int state);
    double now() const;

    AnimatorController controller_;
    std::vector<bool> values_;
    int state_ = -1;
    double enteredAt_ = 0;
    double heldTime_ = 0;
    bool clockRunning_ = false;
};

}  // namespace engine
