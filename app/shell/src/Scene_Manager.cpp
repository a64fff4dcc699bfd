#include "app/shell/Scene_Manager.h"

#include <stdexcept>

#include "app/core/BranchIds.h"
#include "app/core/SceneNames.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace globelens {

template class Manager<Scene_Manager>;
template class MemberBase<Scene_Manager>;

Scene_Manager::Scene_Manager() {
    RegistMsg(BranchID_SenceManager::LoadScene,
              NoticeDelegate::of<&Scene_Manager::LoadScene>(this));
}

void Scene_Manager::LoadScene(Notice& notice) {
    const auto& text = notice.EventArgs->notification;
    if (text != "") {
        try {
            Scenename = toString(parseSceneName(text.value_or("")));
        } catch (const std::invalid_argument&) {
            engine::Log::error(text.value_or("") + "场景不存在");
            return;
        }
    }
    async =
        engine::Engine::current().loadSceneAsync(toString(BranchID_SenceManager_Sence::Load), true);
}

}  // namespace globelens
