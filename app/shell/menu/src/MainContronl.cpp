#include "app/shell/MainContronl.h"

#include "app/ar/DatasetSettings.h"
#include "app/core/BranchIds.h"
#include "app/shell/GameManager.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Manager.h"
#include "engine/Engine.h"
#include "tracker/ar/ArEngine.h"

namespace globelens {

void MainContronl::LoadGame() {
    // The AR engine's dataset folder in the data folder joins its dataset search; a run without
    // an AR engine or a data folder has nothing to add.
    auto* ar = engine().system<tracker::ArEngine>();
    if (const auto* settings = engine().findService<DatasetSettings>(); ar && settings)
        ar->objectTracker().addSearchFolder(settings->datasetFolder().string());
    auto& mm = MainManager::GetInstance();
    mm.RegistMsg(BranchID_MainManager::LoadUI, handler<&MainContronl::LoadUI>());
    mm.RegistMsg(BranchID_MainManager::UnLoad, handler<&MainContronl::UnLoad>());
    EventArgs.notification = "Main";
    UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PushUI, EventArgs);
}

void MainContronl::LoadUI(Notice&) {}

void MainContronl::UnLoad(Notice&) {
    auto& mm = MainManager::GetInstance();
    mm.RemoveMsg(BranchID_MainManager::LoadUI, handler<&MainContronl::LoadUI>());
    mm.RemoveMsg(BranchID_MainManager::UnLoad, handler<&MainContronl::UnLoad>());
    auto& gm = GameManager::GetInstance();
    if (gm.isExit) {
        gm.isExit = false;
        engine().loadScene(kExitScene);
        return;
    }
    EventArgs.notification = "Choose";
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, EventArgs);
}

}  // namespace globelens
