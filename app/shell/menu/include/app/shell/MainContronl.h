#pragma once

#include "app/core/EventArgs.h"
#include "app/shell/MainManager.h"

namespace globelens {

// The main scene's controller: on the scene's first frame it registers its handlers and shows
// the "Main" plane; leaving the plane leaves the scene for the chooser.
class MainContronl : public MainBase {
  public:
    EventArgsExample EventArgs;

    void LoadGame();
    void LoadUI(Notice& notice);
    void UnLoad(Notice& notice);

    // The scene the exit path loads directly, without the loading scene.
    static constexpr const char* kExitScene = "Exit";

  protected:
    void onStart() override { LoadGame(); }
};

}  // namespace globelens
