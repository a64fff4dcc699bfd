#include "app/shell/SceneControl.h"

#include "app/core/BranchIds.h"
#include "app/shell/UI_Manager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Slider.h"

namespace globelens {

void SceneControl::onStart() {
    auto& sm = Scene_Manager::GetInstance();
    sm.RegistMsg(BranchID_SenceManager::Load, handler<&SceneControl::Load>());
    sm.RegistMsg(BranchID_SenceManager::UnLoad, handler<&SceneControl::UnLoad>());
    EventArgs.notification = "Load";
    UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PushUI, EventArgs);
}

void SceneControl::Load(Notice&) {
    if (!Scene_Manager::GetInstance().Scenename.empty())
        startRoutine("LoadingScene", LoadingScene());
}

engine::Routine SceneControl::LoadingScene() {
    asyncOperation = engine().loadSceneAsync(Scene_Manager::GetInstance().Scenename, false);
    while (true) {
        const float p = asyncOperation->progress();
        if (p >= 0.9f)
            break;
        targetProgress = static_cast<std::int32_t>(p * 100);
        co_await LoadProgress();
        // The bar had caught up without a step: look at the load again next frame.
        if (!stepped_)
            co_await engine::nextFrame();
    }
    targetProgress = 100;
    co_await LoadProgress();
    EventArgs.notification = "Load";
    UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PopUI, EventArgs);
}

engine::Routine SceneControl::LoadProgress() {
    stepped_ = false;
    while (currentProgress < static_cast<float>(targetProgress)) {
        currentProgress += 0.75f;
        stepped_ = true;
        if (engine::Node* bar = UI_Manager::GetInstance().GetGameObject("LoadSlider"))
            if (auto* slider = bar->getComponent<engine::ui::Slider>())
                slider->setValue(currentProgress / 100.0f);
        co_await engine::endOfFrame();
    }
}

void SceneControl::UnLoad(Notice&) {
    auto& sm = Scene_Manager::GetInstance();
    sm.RemoveMsg(BranchID_SenceManager::Load, handler<&SceneControl::Load>());
    sm.RemoveMsg(BranchID_SenceManager::UnLoad, handler<&SceneControl::UnLoad>());
    if (asyncOperation)
        asyncOperation->setAllowSceneActivation(true);
}

}  // namespace globelens
