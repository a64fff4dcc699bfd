#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Lifeline.h"

namespace engine::ui {

class Toggle;

// Toggles of which at most one is on: a member switching on switches the others off (they
// report it like any change). With allowSwitchOff false, a click on the member that is on
// leaves it on; code may still switch every member off.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

  private:
    friend class Toggle;
    void add(Toggle& toggle);
    void remove(const Toggle& toggle);
    void switchedOn(const Toggle& toggle, bool notify);

    bool allowSwitchOff_ = false;
    std::vector<WeakRef<Toggle>> members_;
};

}  // namespace engine::ui
