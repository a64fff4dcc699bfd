#include "engine/SceneRegistry.h"

namespace engine {

void SceneRegistry::add(std::string name, Builder build, Pace pace) {
    entries_[std::move(name)] = Entry{std::move(build), std::move(pace)};
}

bool SceneRegistry::has(std::string_view name) const {
    return entries_.contains(name);
}

const SceneRegistry::Entry* SceneRegistry::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
