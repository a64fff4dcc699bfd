#pragma once

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"

namespace globelens {

// The manager of scene loading.
class Scene_Manager final : public Manager<Scene_Manager> {
    friend class Manager<Scene_Manager>;
    Scene_Manager() = default;
};

using SceneBase = MemberBase<Scene_Manager>;

}  // namespace globelens
