#include "app/shell/GameControl.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "app/core/BranchIds.h"
#include "app/shell/AudioManager.h"
#include "app/shell/Scene_Manager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Text.h"

namespace globelens {

namespace {
engine::WeakRef<GameControl> g_control;

void keepAudioRoot() {
    if (engine::Node* root = AudioManager::GetInstance().GetGameObject("Audios"))
        engine::Engine::current().keepAcrossLoads(*root);
}
}  // namespace

int parseInteger(const std::optional<std::string>& text) {
    std::string_view s = text ? std::string_view(*text) : std::string_view();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int value = 0;
    if (!s.empty() && s.front() != '+') {
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec == std::errc() && ptr == s.data() + s.size())
            return value;
        if (ec == std::errc::result_out_of_range)
            throw std::out_of_range("\"" + text.value_or("") + "\" is out of range");
    }
    throw std::invalid_argument("\"" + text.value_or("") + "\" is not a decimal integer");
}

GameControl* GameControl::find() {
    return g_control.get();
}

void GameControl::onEnable() {
    // Not a member of GameManager: this replaces the member registration.
    g_control = this;
    engine().keepAcrossLoads(node());
    auto& gm = GameManager::GetInstance();
    gm.RegistMsg(BranchID_GameManager::PlayAudio, handler<&GameControl::PlayAudio>());
    gm.RegistMsg(BranchID_GameManager::PlayEffect, handler<&GameControl::PlayEffect>());
    gm.RegistMsg(BranchID_GameManager::GetLanguage, handler<&GameControl::Language>());
    gm.RegistMsg(BranchID_GameManager::Choose, handler<&GameControl::Choose>());
    gm.RegistMsg(BranchID_GameManager::Earth, handler<&GameControl::Earth>());
    gm.RegistMsg(BranchID_GameManager::Question, handler<&GameControl::Question>());
    gm.RegistMsg(BranchID_GameManager::Auth, handler<&GameControl::Auth>());
    EventArgs.notification = "";
    gm.SendMsg(BranchID_GameManager::PlayAudio, EventArgs);
}

void GameControl::onStart() {
    if (preferences().unsaved())
        noteUnsavedSettings();
    EventArgs.notification = "Main";
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, EventArgs);
}

void GameControl::onUpdate() {
    EixtDetection();
}

// The global control registers no member, so it removes none.
void GameControl::onDestroy() {}

void GameControl::PlayAudio(Notice& notice) {
    auto& prefs = preferences();
    if (!prefs.hasKey(AudioStr))
        prefs.setInt(AudioStr, 1);
    const auto& text = notice.EventArgs->notification;
    if (text == "1")
        prefs.setInt(AudioStr, 1);
    if (text == "0")
        prefs.setInt(AudioStr, 0);
    Audio();
}

void GameControl::Audio() {
    auto& am = AudioManager::GetInstance();
    EventArgs.notification = "BGM";
    am.SendMsg(BranchID_AudioManager::AudioName, EventArgs);
    const int value = preferences().getInt(AudioStr, 0);
    if (value == 1) {
        EventArgs.notification = "BGM";
        am.SendMsg(BranchID_AudioManager::Play, EventArgs);
        am.SendMsg(BranchID_AudioManager::Loop, EventArgs);
    } else if (value == 0) {
        am.SendMsg(BranchID_AudioManager::Pause, EventArgs);
    }
    keepAudioRoot();
}

void GameControl::PlayEffect(Notice& notice) {
    auto& prefs = preferences();
    if (!prefs.hasKey(AudioEffectStr))
        prefs.setInt(AudioEffectStr, 1);
    const auto& text = notice.EventArgs->notification;
    if (text == "1")
        prefs.setInt(AudioEffectStr, 1);
    if (text == "0")
        prefs.setInt(AudioEffectStr, 0);
    Effect();
}

void GameControl::Effect() {
    auto& am = AudioManager::GetInstance();
    EventArgs.notification = "Effect";
    am.SendMsg(BranchID_AudioManager::AudioName, EventArgs);
    const int value = preferences().getInt(AudioEffectStr, 0);
    if (value == 1) {
        EventArgs.notification = "Effect";
        am.SendMsg(BranchID_AudioManager::Play, EventArgs);
    } else if (value == 0) {
        am.SendMsg(BranchID_AudioManager::Pause, EventArgs);
    }
    keepAudioRoot();
}

void GameControl::Language(Notice& notice) {
    auto& prefs = preferences();
    if (!prefs.hasKey(LanguageStr))
        prefs.setInt(LanguageStr, 0);
    const auto& text = notice.EventArgs->notification;
    if (text == "0")
        prefs.setInt(LanguageStr, 0);
    if (text == "1")
        prefs.setInt(LanguageStr, 1);
    EventArgs.notification = std::to_string(prefs.getInt(LanguageStr, 0));
    GameManager::GetInstance().SendMsg(BranchID_GameManager::GetLanguageResult, EventArgs);
}

void GameControl::Choose(Notice& notice) {
    preferences().setString(ChooseStr, notice.EventArgs->notification.value_or(""));
}

void GameControl::Earth(Notice& notice) {
    auto& prefs = preferences();
    if (!prefs.hasKey(EarthStr))
        prefs.setInt(EarthStr, 0);
    const auto& text = notice.EventArgs->notification;
    for (const char* v : {"0", "1", "2"})
        if (text == v)
            prefs.setInt(EarthStr, *v - '0');
}

void GameControl::Question(Notice& notice) {
    auto& prefs = preferences();
    if (!prefs.hasKey(QuestionStr))
        prefs.setInt(QuestionStr, 1);
    prefs.setInt(QuestionStr, parseInteger(notice.EventArgs->notification));
}

void GameControl::Auth(Notice& notice) {
    auto& prefs = preferences();
    if (!prefs.hasKey(AuthStr))
        prefs.setInt(AuthStr, 0);
    prefs.setInt(AuthStr, parseInteger(notice.EventArgs->notification));
}

void GameControl::EixtDetection() {
    const float now = static_cast<float>(engine().time());
    if (engine().input().keyDown(engine::Key::Back)) {
        if (CountDown != 0) {
            engine::Log::info("退出程序");
            engine().quit();
        } else {
            CountDown = now;
            IsTiming = true;
            showTip("再点击一次，退出程序");
        }
    }
    if (IsTiming && now - CountDown > 2.0f) {
        CountDown = 0;
        IsTiming = false;
    }
}

void GameControl::noteUnsavedSettings() {
    if (unsavedNoted_)
        return;
    unsavedNoted_ = true;
    showTip(
        std::string(preferences().getInt(LanguageStr, 0) == 1 ? kUnsavedTipEnglish : kUnsavedTip));
}

void GameControl::showTip(std::string text) {
    stopRoutine("timer");
    tipstr = std::move(text);
    startRoutine("timer", timer());
}

engine::Routine GameControl::timer() {
    engine::Node* shown = tip.get();
    if (!shown)
        co_return;
    if (auto* label = shown->getComponentInChildren<engine::ui::Text>(true))
        label->setText(tipstr);
    shown->setActive(true);
    co_await engine::seconds(2.0);
    if (engine::Node* still = tip.get())
        still->setActive(false);
}

}  // namespace globelens
