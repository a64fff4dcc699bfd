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

}  // namespace globelens
