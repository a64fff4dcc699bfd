#include "app/core/ManagerBase.h"

namespace globelens {

ManagerBase::ManagerBase(std::string_view className) {
    const auto id = managerIdByName(className);
    if (!id)
        throw UnknownManagerError("\"" + std::string(className) + "\" is not a manager id name");
    manager = key(*id);
}

engine::Node* ManagerBase::GetGameObject(std::string_view name) const {
    auto it = sonMembers.find(name);
    return it == sonMembers.end() ? nullptr : it->second.get();
}

void ManagerBase::RegisGameObject(const std::string& name, engine::Node* obj) {
    auto [it, added] = sonMembers.try_emplace(name, obj);
    if (added)
        return;
    const engine::Node* held = it->second.get();
    if (held != obj && (!held || held->isGoingAway()))
        it->second = obj;
}

void ManagerBase::UnRegistGameObject(std::string_view name) {
    auto it = sonMembers.find(name);
    if (it != sonMembers.end())
        sonMembers.erase(it);
}

void ManagerBase::UnRegistGameObject(std::string_view name, const engine::Node* obj) {
    auto it = sonMembers.find(name);
    if (it == sonMembers.end())
        return;
    const engine::Node* held = it->second.get();
    if (!held || held == obj)
        sonMembers.erase(it);
}

}  // namespace globelens
