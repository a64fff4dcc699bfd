#pragma once

#include "app/shell/UI_Manager.h"

namespace globelens {

// The component on the root of every UI plane; the plane stack drives its life.
class UI_Plane : public UI_Base {
  public:
    virtual void OnEnter() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnExit() {}
};

}  // namespace globelens
