#pragma once

#include <cstdint>
#include <memory>

#include "app/core/EventArgs.h"
#include "app/shell/Scene_Manager.h"
#include "engine/Routine.h"
#include "engine/SceneLoad.h"

namespace globelens {

// The loading scene's controller: shows the "Load" plane, loads the remembered scene with its
// activation held back and moves the bar 0.75 percent a frame toward the load's progress.
class SceneControl : public SceneBase {
  public:
    float currentProgress = 0;
    std::int32_t targetProgress = 0;
    std::shared_ptr<engine::SceneLoad> asyncOperation;
    EventArgsExample EventArgs;

    void Load(Notice& notice);
    void UnLoad(Notice& notice);
    engine::Routine LoadingScene();
    engine::Routine LoadProgress();

  protected:
    void onStart() override;

  private:
    bool stepped_ = false;
};

}  // namespace globelens
