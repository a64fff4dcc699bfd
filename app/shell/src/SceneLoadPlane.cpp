#include "app/shell/SceneLoadPlane.h"

#include "app/core/BranchIds.h"
#include "app/shell/Scene_Manager.h"

namespace globelens {

void SceneLoadPlane::OnEnter() {
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::Load, EventArgs);
}

void SceneLoadPlane::OnExit() {
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::UnLoad, EventArgs);
}

}  // namespace globelens
