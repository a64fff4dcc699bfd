#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
    if (on == isOn_)
        return;
    setIsOnWithoutNotify(on);
    changed_.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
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
    if (isInteractable())
        setIsOn(!isOn_);
}

}  // namespace engine::ui
