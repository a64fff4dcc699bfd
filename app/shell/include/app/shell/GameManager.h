#pragma once

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

// The manager of global settings and the global control.
class GameManager final : public Manager<GameManager> {
    friend class Manager<GameManager>;
    GameManager() = default;
};

using GameBase = MemberBase<GameManager>;

}  // namespace globelens
