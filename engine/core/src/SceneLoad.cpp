#include "engine/SceneLoad.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

SceneLoad::SceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

SceneLoad::~SceneLoad() = default;

void SceneLoad::setAllowSceneActivation(bool allow) {
    if (allow && !allow_ && engine_)
        allowedAtFrame_ = engine_->frameCount();
    allow_ = allow;
}

}  // namespace engine
