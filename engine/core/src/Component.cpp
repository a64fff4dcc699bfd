#include "engine/Component.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine {

Component::~Component() = default;

Engine& Component::engine() const {
    return node_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!node_ || destroyed_)
        return;
    if (enabled && node_->isLive())
        engine().activateComponent(*this);
    else if (!enabled)
        engine().deactivateComponent(*this);
}

void Component::startRoutine(std::string name, Routine routine) {
    if (!node_ || !node_->activeInHierarchy() || destroyed_ || pendingDestroy_)
        throw std::logic_error("routine " + name + " cannot start: \"" +
                               (node_ ? node_->name() : std::string()) + "\" is not active");
    engine().routines().start(this, std::move(name), std::move(routine));
}

void Component::stopRoutine(std::string_view name) {
    engine().routines().stop(this, name);
}

void Component::stopAllRoutines() {
    engine().routines().stopAll(this);
}

bool Component::isRoutineRunning(std::string_view name) const {
    return engine().routines().isRunning(this, name);
}

}  // namespace engine
