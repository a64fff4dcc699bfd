#include "BK/BKUIPanel.h"

#include <variant>

#include "BK/BKManager.h"
#include "app/core/BranchIds.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/PanelWidgets.h"
#include "app/shell/UI_Manager.h"
#include "common/TopicContent.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace globelens {

namespace {

constexpr engine::Color Red{255, 0, 0, 255};
constexpr engine::Color Green{0, 255, 0, 255};

void setText(engine::ui::Text* text, const std::string& value) {
    if (text)
        text->setText(value);
}

void setActive(engine::Node* node, bool on) {
    if (node)
        node->setActive(on);
}

template <typename W>
engine::Node* nodeOf(const engine::WeakRef<W>& widget) {
    return widget ? &widget->node() : nullptr;
}

}  // namespace

void BKUIPanel::OnEnter() {
    auto& bk = BKManager::GetInstance();
    auto& gm = GameManager::GetInstance();
    bk.SendMsg(TopicBranch::LoadUI, EventArgs);

    if (gm.GetAudio() == 1) {
        showMember("BKMusicopenBtn", true);
        showMember("BKMusiccloseBtn", false);
    }
    if (gm.GetAudio() == 0) {
        showMember("BKMusicopenBtn", false);
        showMember("BKMusiccloseBtn", true);
    }

    onPressIn("BKMusicopenBtn", [this](const std::string&) {
        showMember("BKMusicopenBtn", false);
        showMember("BKMusiccloseBtn", true);
        EventArgs.notification = "0";
        GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayAudio, EventArgs);
    });
    onPressIn("BKMusiccloseBtn", [this](const std::string&) {
        showMember("BKMusicopenBtn", true);
        showMember("BKMusiccloseBtn", false);
        EventArgs.notification = "1";
        GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayAudio, EventArgs);
    });
    onPressIn("BKNormalExitBtn", [this](const std::string&) {
        EventArgs.notification = "BK";
        UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PopUI, EventArgs);
    });
    onPressIn("BKNextBtn", [this](const std::string&) { Next(); });
    onPressIn("BKSureBtn", [this](const std::string&) { Sure(); });
    onPressIn("BKListenBtn", [this](const std::string&) { Listen(); });

    EventArgs.notification = "";
    gm.SendMsg(BranchID_GameManager::GetLanguage, EventArgs);

    registerHandlers();

    setActive(BKQuestionBank.get(), false);
    setActive(nextbtn.get(), false);
    setActive(BKQuestionBank.get(), true);

    EventArgs.notification = "";
    bk.SendMsg(TopicBranch::NoCameraCheck, EventArgs);

    index = storedQuestion();

    EventArgs.notification = "BK" + std::to_string(index);
    bk.SendMsg(TopicBranch::Choose, EventArgs);

    Set();

    const auto choose = [this](engine::WeakRef<engine::ui::Toggle>& toggle, const char* option) {
        if (toggle)
            toggle->onValueChanged().add(
                [this, option = std::string(option)](bool on) { SetMyChoice(on, option); });
    };
    choose(Toggle_A, "A");
    choose(Toggle_B, "B");
    choose(Toggle_C, "C");
}

std::int32_t BKUIPanel::storedQuestion() const {
    auto& gm = GameManager::GetInstance();
    const std::int32_t stored = gm.GetQuestion();
    const auto raw = preferences().find(gm.QuestionStr);
    const bool number = !raw || std::holds_alternative<std::int32_t>(*raw);
    if (number && stored >= 1 && stored <= Last)
        return stored;
    std::string shown = "a value that is not a whole number";
    if (number)
        shown = std::to_string(stored);
    else if (raw && std::holds_alternative<std::string>(*raw))
        shown = "\"" + std::get<std::string>(*raw) + "\"";
    engine::Log::warning("stored question " + shown + " is not one of 1 to " +
                         std::to_string(Last) + "; the quiz opens question 1");
    return 1;
}

void BKUIPanel::registerHandlers() {
    auto& bk = BKManager::GetInstance();
    handlers_.push_back(bk.Connect(TopicBranch::CameraCheck, handler<&BKUIPanel::CameraCheck>()));
    handlers_.push_back(bk.Connect(TopicBranch::Choose, handler<&BKUIPanel::ChooseBK>()));
    handlers_.push_back(bk.Connect(TopicBranch::ChooseExit, handler<&BKUIPanel::ChooseBKExit>()));
}

void BKUIPanel::OnExit() {
    stopRoutine("next");
    stopListening();
    handlers_.clear();
    BKManager::GetInstance().SendMsg(TopicBranch::UnLoad, EventArgs);
}

void BKUIPanel::CameraCheck(Notice&) {
    showMember("BKCheckPanel", false);
}

void BKUIPanel::ChooseBKExit(Notice&) {
    showMember("BKNormalPanel", true);
    showMember("BKShowPanel", false);
}

void BKUIPanel::ChooseBK(Notice&) {
    auto& bk = BKManager::GetInstance();
    const std::string k = bk.TargetName.value_or("");
    // What was being read out belongs to the question before.
    stopListening();
    myChoice = "";
    setText(ResultText.get(), "");
    setText(BKtopicText.get(), std::to_string(index) + "." + lookup(bk.BKtopic, k));
    setText(BKAText.get(), "A." + lookup(bk.BKA, k));
    setText(BKBText.get(), "B." + lookup(bk.BKB, k));
    const std::string& c = lookup(bk.BKC, k);
    setActive(nodeOf(Toggle_C), !c.empty());
    setText(BKCText.get(), "C." + c);
    Answer = lookup(bk.BKAnswer, k);
}

void BKUIPanel::Set() {
    for (auto* toggle : {Toggle_A.get(), Toggle_B.get(), Toggle_C.get()})
        if (toggle)
            toggle->setIsOn(false);
    if (myChoice == "A" && Toggle_A)
        Toggle_A->setIsOn(true);
    if (myChoice == "B" && Toggle_B)
        Toggle_B->setIsOn(true);
    if (myChoice == "C" && Toggle_C)
        Toggle_C->setIsOn(true);
}

void BKUIPanel::SetMyChoice(bool on, const std::string& option) {
    if (!on)
        return;
    setText(ResultText.get(), "");
    EventArgsExample click;
    GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayEffect, click);
    myChoice = option;
}

void BKUIPanel::Sure() {
    auto verdict = [this](const char* text, engine::Color colour) {
        if (ResultText) {
            ResultText->setText(text);
            ResultText->setColor(colour);
        }
    };
    if (myChoice.empty()) {
        isNext = false;
        verdict("未作答", Red);
        play("Error");
    } else if (Answer != myChoice) {
        isNext = false;
        verdict("答错了", Red);
        play("Error");
    } else {
        isNext = true;
        verdict("答对了", Green);
        setActive(surebtn.get(), false);
        play("Yes");
        startRoutine("next", next());
    }
}

engine::Routine BKUIPanel::next() {
    co_await engine::seconds(1);
    Next();
}

void BKUIPanel::Next() {
    if (!isNext)
        return;
    index = index == Last ? 1 : index + 1;
    EventArgs.notification = std::to_string(index);
    GameManager::GetInstance().SendMsg(BranchID_GameManager::Question, EventArgs);
    EventArgs.notification = "BK" + std::to_string(index);
    BKManager::GetInstance().SendMsg(TopicBranch::Choose, EventArgs);
    setActive(nodeOf(Toggle_C), !(BKCText && BKCText->text() == "C."));
    Set();
    isNext = false;
    setActive(nextbtn.get(), false);
    setActive(surebtn.get(), true);
}

void BKUIPanel::play(const std::string& clip) {
    auto& am = AudioManager::GetInstance();
    EventArgs.notification = clip;
    am.SendMsg(BranchID_AudioManager::AudioName, EventArgs);
    am.SendMsg(BranchID_AudioManager::Play, EventArgs);
}

void BKUIPanel::Listen() {
    auto& am = AudioManager::GetInstance();
    listenArgs_.notification = "BK";
    am.SendMsg(BranchID_AudioManager::AudioName, listenArgs_);
    listenArgs_.notification = "BK/BK" + std::to_string(index);
    am.SendMsg(BranchID_AudioManager::Play, listenArgs_);
}

void BKUIPanel::stopListening() {
    auto& am = AudioManager::GetInstance();
    if (!am.channel("BK"))
        return;
    listenArgs_.notification = "BK";
    am.SendMsg(BranchID_AudioManager::AudioName, listenArgs_);
    am.SendMsg(BranchID_AudioManager::Stop, listenArgs_);
}

}  // namespace globelens
