#include "engine/scene3d/AnimatorController.h"

namespace engine {

const AnimationClip* AnimatorController::clip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name)
            return &c;
    return nullptr;
}

const AnimatorState* AnimatorController::state(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name)
            return &s;
    return nullptr;
}

const AnimatorState* AnimatorController::entryState() const {
    if (!defaultState.empty())
        return state(defaultState);
    return states.empty() ? nullptr : &states.front();
}

AnimatorController AnimatorController::boolPerClip(std::vector<AnimationClip> clips,
                                                   std::string restClip) {
    AnimatorController c;
    c.clips = std::move(clips);
    if (c.clips.empty())
        return c;
    if (restClip.empty())
        restClip = c.clips.front().name;
    c.defaultState = restClip;
    for (const auto& clip : c.clips) {
        c.states.push_back({clip.name, clip.name});
        c.parameters.push_back({clip.name, false});
        c.transitions.push_back({{}, clip.name, {{clip.name, true}}, std::nullopt});
        if (clip.name != restClip)
            c.transitions.push_back({clip.name, restClip, {{clip.name, false}}, std::nullopt});
    }
    return c;
}

}  // namespace engine
