#pragma once

#include "engine/Component.h"

namespace engine::ui {

// Base of the widgets the user operates. A widget that is not interactable still blocks the
// pointer through its graphic but ignores it.
class Selectable : public Component {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool v) { interactable_ = v; }
    bool isInteractable() const { return interactable_ && isActiveAndEnabled(); }

  private:
    bool interactable_ = true;
};

}  // namespace engine::ui
