#pragma once

#include "app/core/EventArgs.h"
#include "app/shell/UI_Plane.h"

namespace globelens {

// The "Load" plane: entering it starts the load, leaving it releases the loaded scene.
class SceneLoadPlane : public UI_Plane {
  public:
    EventArgsExample EventArgs;

    void OnEnter() override;
    void OnExit() override;
};

}  // namespace globelens
