#pragma once

#include "engine/Lifeline.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off switch. A click flips it; the value-changed handlers run only when the value
// actually changes. An optional graphic (the check mark) is shown exactly while it is on.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    HandlerList<bool>& onValueChanged() { return changed_; }

    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* graphic);
    // The group this toggle belongs to, or null.
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEvent& event) override;

  protected:
    void onDestroy() override;

  private:
    void showState();

    bool isOn_ = false;
    WeakRef<Graphic> graphic_;
    WeakRef<ToggleGroup> group_;
    HandlerList<bool> changed_;
};

}  // namespace engine::ui
