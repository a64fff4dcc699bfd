#pragma once

#include <string>

#include "app/core/EventArgs.h"
#include "app/shell/ChooseManager.h"

namespace globelens {

// The chooser scene's controller: as soon as it is created it registers its handlers and shows
// the "Choose" plane; leaving the plane loads whatever scene the chooser named.
class ChooseContronl : public ChooseBase {
  public:
    EventArgsExample EventArgs;

    void LoadGame();
    void LoadUI(Notice& notice);
    void UnLoad(Notice& notice);
    void StartGame(const std::string& text);

  protected:
    void onCreate() override { LoadGame(); }
};

}  // namespace globelens
