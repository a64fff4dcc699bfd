#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_)
        return;
    isOn_ = on;
    showState();
    if (on && group_)
        group_->switchedOn(*this, true);
    changed_.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
    if (on && group_)
        group_->switchedOn(*this, false);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_)
        group_->remove(*this);
    group_ = group;
    if (group) {
        group->add(*this);
        if (isOn_)
            group->switchedOn(*this, false);
    }
}

void Toggle::onDestroy() {
    if (group_)
        group_->remove(*this);
}

void Toggle::setGraphic(Graphic* graphic) {
    graphic_ = graphic;
    showState();
}

void Toggle::showState() {
    if (Graphic* g = graphic_.get())
        g->setVisible(isOn_);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractable())
        return;
    if (isOn_ && group_ && !group_->allowSwitchOff())
        return;
    setIsOn(!isOn_);
}

}  // namespace engine::ui
