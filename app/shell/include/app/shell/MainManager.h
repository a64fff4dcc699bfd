#pragma once

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

// The manager of the main menu.
class MainManager final : public Manager<MainManager> {
    friend class Manager<MainManager>;
    MainManager() = default;
};

using MainBase = MemberBase<MainManager>;

// Instantiated once, in MainManager.cpp, not in every unit that asks for the manager.
extern template class Manager<MainManager>;
extern template class MemberBase<MainManager>;

}  // namespace globelens
