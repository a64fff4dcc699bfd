#include "app/shell/ChooseUIPanel.h"

#include "app/core/BranchIds.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/ChooseManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/PanelWidgets.h"
#include "app/shell/Scene_Manager.h"

namespace globelens {

void ChooseUIPanel::OnEnter() {
    auto& cm = ChooseManager::GetInstance();
    if (cm.isFirst) {
        cm.isFirst = false;
        showMember("ChooseNormalPanel", false);
    } else {
        showMember("EarthPanel", false);
    }
    cm.SendMsg(BranchID_ChooseManager::LoadUI, EventArgs);
    onPressIn("ChooseExitBtn", [this](const std::string&) { back(); });
    onPressIn("EarthExitBtn", [](const std::string&) {
        showMember("EarthPanel", false);
        showMember("ChooseNormalPanel", true);
    });
    wireChildren("ChooseContent", &ChooseUIPanel::topic);
    onPressIn("ChooseEarthBtn", [](const std::string&) {
        showMember("ChooseNormalPanel", false);
        showMember("EarthPanel", true);
    });
    wireChildren("EarthContent", &ChooseUIPanel::variant);
    onPressIn("AREnterBtn", [this](const std::string&) { enter(); });
    EventArgs.notification = "";
    GameManager::GetInstance().SendMsg(BranchID_GameManager::GetLanguage, EventArgs);
}

void ChooseUIPanel::wireChildren(const char* container,
                                 void (ChooseUIPanel::*action)(const std::string&)) {
    engine::Node* parent = uiMember(container);
    if (!parent)
        return;
    for (engine::Node* child : parent->children())
        if (auto* button = child->getComponent<OnButtonPressed>())
            button->pressin.add(
                [this, action](const std::string& value) { (this->*action)(value); });
}

void ChooseUIPanel::topic(const std::string& value) {
    // The AR engine starts its runtime by itself at its first frame; there is nothing to ask.
    Scene_Manager::GetInstance().Scenename = value;
    EventArgs.notification = value;
    GameManager::GetInstance().SendMsg(BranchID_GameManager::Choose, EventArgs);
    leave();
}

void ChooseUIPanel::back() {
    Scene_Manager::GetInstance().Scenename = "Main";
    leave();
}

void ChooseUIPanel::variant(const std::string& value) {
    EventArgs.notification = value;
    GameManager::GetInstance().SendMsg(BranchID_GameManager::Earth, EventArgs);
    showTopicPage();
}

void ChooseUIPanel::enter() {
    EventArgs.notification = "";
    GameManager::GetInstance().SendMsg(BranchID_GameManager::Earth, EventArgs);
    showTopicPage();
}

void ChooseUIPanel::showTopicPage() {
    showMember("ChooseNormalPanel", true);
    showMember("EarthPanel", false);
}

void ChooseUIPanel::leave() {
    EventArgs.notification = "Choose";
    UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PopUI, EventArgs);
}

void ChooseUIPanel::OnExit() {
    ChooseManager::GetInstance().SendMsg(BranchID_ChooseManager::UnLoad, EventArgs);
    // Nothing to ask the runtime to reclaim: what the plane held is freed as it goes.
}

}  // namespace globelens
