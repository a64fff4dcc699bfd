#include "app/shell/MainUIPanel.h"

#include "app/core/BranchIds.h"
#include "app/shell/ChooseManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/MainManager.h"
#include "app/shell/PanelWidgets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"

namespace globelens {

namespace {
void quitApp() {
    engine::Engine::current().quit();
}
}  // namespace

void MainUIPanel::OnEnter() {
    ChooseManager::GetInstance().isFirst = true;
    for (const char* name :
         {"SetPanel", "MainStartBtn", "AgreementPanel", "PrivacyPanel", "UserPanel"})
        showMember(name, false);
    if (GameManager::GetInstance().GetAuth() == 0)
        showMember("AgreementPanel", true);
    wire();
    MainManager::GetInstance().SendMsg(BranchID_MainManager::LoadUI, EventArgs);
    showMember("MainStartBtn", true);
    GameManager::GetInstance().SendMsg(BranchID_GameManager::GetLanguage, EventArgs);
}

void MainUIPanel::wire() {
    onPressIn("DisagreenBtn", [](const std::string&) { quitApp(); });
    onPressIn("AgreenBtn", [this](const std::string&) {
        showMember("AgreementPanel", false);
        EventArgs.notification = "1";
        GameManager::GetInstance().SendMsg(BranchID_GameManager::Auth, EventArgs);
    });
    onPressIn("PrivacyBtn", [](const std::string&) { showMember("PrivacyPanel", false); });
    onPressIn("UserBtn", [](const std::string&) { showMember("UserPanel", false); });
    onPressIn("SetPriBtn", [](const std::string&) { showMember("PrivacyPanel", true); });
    onPressIn("SetUserBtn", [](const std::string&) { showMember("UserPanel", true); });
    onPressIn("MainReturnBtn", [](const std::string&) {
        quitApp();
        engine::Log::info("退出应用程序");
    });
    onPressIn("MainSetBtn", [this](const std::string&) { openSettings(); });
    if (auto* music = uiWidget<engine::ui::Toggle>("MusicToggle")) {
        music->onValueChanged().add([this](bool on) {
            EventArgs.notification = on ? "1" : "0";
            GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayAudio, EventArgs);
            EventArgs.notification = "";
            GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayEffect, EventArgs);
        });
    }
    if (auto* effect = uiWidget<engine::ui::Toggle>("EffectToggle")) {
        effect->onValueChanged().add([this](bool on) {
            EventArgs.notification = on ? "1" : "0";
            GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayEffect, EventArgs);
        });
    }
    if (auto* language = uiWidget<engine::ui::Dropdown>("LanguageDropdown")) {
        language->onValueChanged().add([this](int index) {
            if (index == 1)
                EventArgs.notification = "1";
            else if (index == 0)
                EventArgs.notification = "0";
            GameManager::GetInstance().SendMsg(BranchID_GameManager::GetLanguage, EventArgs);
        });
    }
    onPressIn("SetExitBtn", [](const std::string&) { showMember("SetPanel", false); });
    onPressIn("SetAppExit", [](const std::string&) {
        quitApp();
        engine::Log::info("退出应用");
    });
    onPressIn("MainStartBtn", [this](const std::string&) {
        EventArgs.notification = "Main";
        UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PopUI, EventArgs);
    });
}

void MainUIPanel::openSettings() {
    auto& gm = GameManager::GetInstance();
    showMember("SetPanel", true);
    if (auto* music = uiWidget<engine::ui::Toggle>("MusicToggle")) {
        const int audio = gm.GetAudio();
        if (audio == 1 || audio == 0)
            music->setIsOn(audio == 1);
    }
    if (auto* effect = uiWidget<engine::ui::Toggle>("EffectToggle")) {
        const int value = gm.GetEffect();
        if (value == 1 || value == 0)
            effect->setIsOn(value == 1);
    }
    if (auto* language = uiWidget<engine::ui::Dropdown>("LanguageDropdown")) {
        const int value = gm.GetLanguage();
        if (value == 1 || value == 0)
            language->setValue(value);
    }
}

void MainUIPanel::OnExit() {
    MainManager::GetInstance().SendMsg(BranchID_MainManager::UnLoad, EventArgs);
    // Nothing to ask the runtime to reclaim: what the plane held is freed as it goes.
}

}  // namespace globelens
