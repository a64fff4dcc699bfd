#pragma once

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

// The manager of the UI plane stack and UI members.
class UI_Manager final : public Manager<UI_Manager> {
    friend class Manager<UI_Manager>;
    UI_Manager() = default;
};

using UI_Base = MemberBase<UI_Manager>;

}  // namespace globelens
