#include "app/shell/ChooseUIPanel.h"

#include "app/core/BranchIds.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/ChooseManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/PanelWidgets.h"
#include "app/shell/Scene_Manager.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"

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
    markVariant(storedVariant());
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
    markVariant(storedVariant());
    showTopicPage();
}

std::string ChooseUIPanel::storedVariant() const {
    // Read as the topic scenes read it: looking does not store the default.
    return std::to_string(engine().service<engine::Preferences>().getInt("Earth", 0));
}

void ChooseUIPanel::markVariant(const std::string& current) {
    engine::Node* parent = uiMember("EarthContent");
    if (!parent)
        return;
    for (engine::Node* tile : parent->children()) {
        auto* button = tile->getComponent<OnButtonPressed>();
        if (engine::Node* mark = tile->findChild(tile->name() + "Mark"))
            mark->setActive(button && button->value == current);
    }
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
