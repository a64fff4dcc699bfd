#include "app/input/OnButtonPressed.h"

#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/shell/GameManager.h"
#include "engine/Engine.h"

namespace globelens {

void OnButtonPressed::RemoveAllEvent(const std::string& status) {
    if (status == "Down")
        pressin.clear();
    if (status == "Ing")
        pressing.clear();
    if (status == "Up")
        pressout.clear();
}

void OnButtonPressed::onPointerDown(const engine::ui::PointerEvent&) {
    PointerDown();
}
void OnButtonPressed::onPointerUp(const engine::ui::PointerEvent&) {
    PointerUp();
}

void OnButtonPressed::PointerDown() {
    isDown = true;
    lastIsDownTime = static_cast<float>(engine().time());
    if (pressin.empty())
        return;
    EventArgsExample click;
    click.notification = "";
    GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayEffect, click);
    pressin(value);
}

void OnButtonPressed::PointerUp() {
    isPressing = false;
    isDown = false;
    if (!pressout.empty())
        pressout(value);
}

void OnButtonPressed::onFixedUpdate() {
    if (!isDown)
        return;
    const float now = static_cast<float>(engine().time());
    if (now - lastIsDownTime > delay) {
        lastIsDownTime = now;
        isPressing = true;
        pressing(value);
    } else if (isPressing) {
        pressing(value);
    }
}

}  // namespace globelens
