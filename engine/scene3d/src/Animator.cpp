#include "engine/scene3d/Animator.h"

#include <string>

#include "ClipTime.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

void Animator::setController(AnimatorController controller) {
    controller_ = std::move(controller);
    values_.clear();
    for (const auto& p : controller_.parameters)
        values_.push_back(p.defaultValue);
    state_ = -1;
    if (const AnimatorState* entry = controller_.entryState())
        enter(static_cast<int>(entry - controller_.states.data()));
}

double Animator::now() const {
    // Before the component is attached there is no engine to ask; the clock starts on enable.
    return clockRunning_ ? engine().time() : 0;
}

void Animator::enter(int state) {
    state_ = state;
    heldTime_ = 0;
    enteredAt_ = now();
}

int Animator::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < controller_.parameters.size(); ++i)
        if (controller_.parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool Animator::hasParameter(std::string_view name) const {
    return parameterIndex(name) >= 0;
}

void Animator::setBool(std::string_view name, bool value) {
    const int i = parameterIndex(name);
    if (i < 0) {
        Log::warning("animator parameter \"" + std::string(name) + "\" not found on \"" +
                     node().name() + "\"");
        return;
    }
    values_[static_cast<std::size_t>(i)] = value;
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameterIndex(name);
    return i >= 0 && values_[static_cast<std::size_t>(i)];
}

const AnimatorState* Animator::currentState(int layer) const {
    if (layer != 0 || state_ < 0)
        return nullptr;
    return &controller_.states[static_cast<std::size_t>(state_)];
}

const AnimationClip* Animator::currentClip(int layer) const {
    const AnimatorState* s = currentState(layer);
    return s ? controller_.clip(s->clip) : nullptr;
}

double Animator::stateTime() const {
    return clockRunning_ ? engine().time() - enteredAt_ : heldTime_;
}

double Animator::normalizedTime() const {
    const AnimationClip* c = currentClip();
    if (!c || c->length <= 0)
        return 1;
    return stateTime() / c->length;
}

bool Animator::play(std::string_view state) {
    const AnimatorState* s = controller_.state(state);
    if (!s) {
        Log::warning("animator state \"" + std::string(state) + "\" not found on \"" +
                     node().name() + "\"");
        return false;
    }
    enter(static_cast<int>(s - controller_.states.data()));
    return true;
}

bool Animator::holds(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const int i = parameterIndex(c.parameter);
        if (i < 0 || values_[static_cast<std::size_t>(i)] != c.value)
            return false;
    }
    return !t.exitTime || normalizedTime() >= *t.exitTime - detail::kClipEpsilon;
}

void Animator::onEnable() {
    enteredAt_ = engine().time() - heldTime_;
    clockRunning_ = true;
}

void Animator::onDisable() {
    heldTime_ = engine().time() - enteredAt_;
    clockRunning_ = false;
}

void Animator::onLateUpdate() {
    const AnimatorState* current = currentState();
    if (!current)
        return;
    // Transitions from any state come before those of the current state.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : controller_.transitions) {
            const bool fromAny = t.from.empty();
            if (fromAny != (pass == 0) || (!fromAny && t.from != current->name))
                continue;
            if (t.to == current->name || !holds(t))
                continue;
            if (const AnimatorState* next = controller_.state(t.to)) {
                enter(static_cast<int>(next - controller_.states.data()));
                pass = 2;
                break;
            }
        }
    }
    if (const AnimationClip* c = currentClip(); c && !c->track.empty())
        c->track.apply(static_cast<float>(detail::clipTime(*c, stateTime())), node().transform());
}

}  // namespace engine
