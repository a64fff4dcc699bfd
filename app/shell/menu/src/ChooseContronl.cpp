#include "app/shell/ChooseContronl.h"

#include "app/core/BranchIds.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Manager.h"

namespace globelens {

void ChooseContronl::LoadGame() {
    auto& cm = ChooseManager::GetInstance();
    cm.RegistMsg(BranchID_ChooseManager::LoadUI, handler<&ChooseContronl::LoadUI>());
    cm.RegistMsg(BranchID_ChooseManager::UnLoad, handler<&ChooseContronl::UnLoad>());
    EventArgs.notification = "Choose";
    UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PushUI, EventArgs);
}

void ChooseContronl::LoadUI(Notice&) {}

void ChooseContronl::UnLoad(Notice&) {
    auto& cm = ChooseManager::GetInstance();
    cm.RemoveMsg(BranchID_ChooseManager::LoadUI, handler<&ChooseContronl::LoadUI>());
    cm.RemoveMsg(BranchID_ChooseManager::UnLoad, handler<&ChooseContronl::UnLoad>());
    // The empty text keeps the name the chooser wrote into Scenename.
    EventArgs.notification = "";
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, EventArgs);
}

void ChooseContronl::StartGame(const std::string&) {}

}  // namespace globelens
