#pragma once

#include "app/core/EventArgs.h"
#include "app/shell/UI_Plane.h"

namespace globelens {

// The "Main" plane: the start button, the settings panel with its switches and language list,
// the privacy-policy and user-agreement pages, the agreement panel shown until it is accepted,
// and the quit buttons. A fresh instance is made for every visit.
class MainUIPanel : public UI_Plane {
  public:
    EventArgsExample EventArgs;

    void OnEnter() override;
    void OnExit() override;

  private:
    void wire();
    // Shows the settings panel with its widgets set from the stored settings.
    void openSettings();
};

}  // namespace globelens
