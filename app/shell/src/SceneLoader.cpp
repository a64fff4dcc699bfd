#include "app/shell/SceneLoader.h"

#include "app/core/BranchIds.h"
#include "app/shell/Scene_Manager.h"
#include "engine/Node.h"
#include "engine/scene3d/MeshRenderer.h"

namespace globelens {

void SceneLoader::onUpdate() {
    auto* renderer = node().getComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->enabled())
        return;
    renderer->setEnabled(false);
    // A fresh payload per request: the trigger is the one sender that does not reuse one.
    EventArgs = std::make_unique<EventArgsExample>();
    EventArgs->notification = node().parent() ? node().parent()->name() : std::string();
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, *EventArgs);
}

}  // namespace globelens
