#pragma once

#include <memory>
#include <string>

#include "app/core/ManagerBase.h"
#include "app/core/MonoBase.h"
#include "engine/SceneLoad.h"

namespace globelens {

// Every change of scene goes through the loading scene "Load": the manager remembers the
// target and loads "Load", whose controller then loads the target.
class Scene_Manager final : public Manager<Scene_Manager> {
  public:
    std::string Scenename;
    std::shared_ptr<engine::SceneLoad> async;

    void LoadScene(Notice& notice);

  private:
    friend class Manager<Scene_Manager>;
    Scene_Manager();
};

using SceneBase = MemberBase<Scene_Manager>;

// Instantiated once, in Scene_Manager.cpp, not in every unit that asks for the manager.
extern template class Manager<Scene_Manager>;
extern template class MemberBase<Scene_Manager>;

}  // namespace globelens
