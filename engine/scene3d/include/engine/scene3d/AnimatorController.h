#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene3d/AnimationClip.h"

namespace engine {

// A state plays one clip of the controller.
struct AnimatorState {
    std::string name;
    std::string clip;
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

// Holds when the bool parameter has the given value.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

// A move from state `from` (empty: from any state) to state `to` once every condition holds
// and, with an exit time, once the current clip has played that fraction of its length
// (1 = to its end). Transitions are immediate; a state never transitions to itself.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<double> exitTime;
};

// The state machine of an Animator, as plain data.
struct AnimatorController {
    std::string name;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    // Empty: the first state.
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    const AnimationClip* clip(std::string_view name) const;
    const AnimatorState* state(std::string_view name) const;
    const AnimatorState* entryState() const;

    // The usual creature set-up: one state per clip, named like it, and one bool parameter per
    // clip, named like it, that sends the machine into that clip's state from any state while
    // it is true; when it turns false the machine goes back to the state of `restClip` (the
    // first clip when empty), which is also where it starts. Meant for one true parameter at
    // a time.
    static AnimatorController boolPerClip(std::vector<AnimationClip> clips,
                                          std::string restClip = {});
};

}  // namespace engine
