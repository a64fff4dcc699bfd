#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::add(Toggle& toggle) {
    std::erase_if(members_, [](const WeakRef<Toggle>& m) { return !m; });
    members_.emplace_back(&toggle);
}

void ToggleGroup::remove(const Toggle& toggle) {
    std::erase_if(members_, [&](const WeakRef<Toggle>& m) { return !m || m.get() == &toggle; });
}

void ToggleGroup::switchedOn(const Toggle& toggle, bool notify) {
    // A copy: a handler of a member switched off may change the group.
    const auto members = members_;
    for (const auto& m : members) {
        Toggle* other = m.get();
        if (!other || other == &toggle || !other->isOn())
            continue;
        if (notify)
            other->setIsOn(false);
        else
            other->setIsOnWithoutNotify(false);
    }
}

}  // namespace engine::ui
