// The quiz as packaged, played through the app's runtime with real taps on its plane: the
// verdicts and their sounds, the advance a second after a right answer, the stored question
// across visits and restarts, and the speaker. Right and wrong options are read from the bank.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "BK/BK.h"
#include "PackagedApp.h"
#include "ShowsWhole.h"
#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/shell/AudioManager.h"
#include "app/shell/Scene_Manager.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tracker/ar/ArCamera.h"

using namespace globelens;

namespace {

constexpr engine::Color Red{255, 0, 0, 255};
constexpr engine::Color Green{0, 255, 0, 255};

struct Quiz : PackagedApp {
    // The stored "Question" before the app starts; none when absent.
    std::optional<engine::Preferences::Value> stored;

    void SetUp() override {
        beforeStart = [this](AppRuntime& a) {
            auto& p = a.engine().service<engine::Preferences>();
            p.setInt("Auth", 1);
            if (stored && std::holds_alternative<std::int32_t>(*stored))
                p.setInt("Question", std::get<std::int32_t>(*stored));
            if (stored && std::holds_alternative<std::string>(*stored))
                p.setString("Question", std::get<std::string>(*stored));
        };
    }
    void open() {
        launch();
        enter();
    }
    void enter() {
        EventArgsExample args;
        args.notification = "BK";
        Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, args);
        reach("BK");
    }
    void leave() {
        op->tap("BKNormalExitBtn");
        reach("Choose");
    }

    BKManager& bank() { return BKManager::GetInstance(); }
    BKUIPanel& panel() { return *member("BK")->getComponent<BKUIPanel>(); }
    std::string text(const std::string& name) {
        return member(name)->getComponent<engine::ui::Text>()->text();
    }
    engine::Color verdictColour() {
        return member("ResultText")->getComponent<engine::ui::Text>()->color();
    }
    std::string question(int n) { return std::to_string(n) + "." + bank().BKtopic.at(key(n)); }
    static std::string key(int n) { return "BK" + std::to_string(n); }
    std::string right() { return bank().BKAnswer.at(key(panel().index)); }
    std::string wrong() { return right() == "A" ? "B" : "A"; }
    bool twoOptions(int n) { return bank().BKC.at(key(n)).empty(); }
    void choose(const std::string& option) { op->tap("Toggle_" + option); }
    std::string chosen() {
        std::string on;
        for (const char* o : {"A", "B", "C"})
            if (member(std::string("Toggle_") + o)->getComponent<engine::ui::Toggle>()->isOn())
                on += o;
        return on;
    }
    // The clip the channel is playing, without "Sources/"; "" when it plays nothing.
    std::string playing(const std::string& channel) {
        auto* source = AudioManager::GetInstance().channel(channel);
        if (!source || !source->isPlaying() || !source->clip())
            return "";
        return source->clip()->name().substr(std::string("Sources/").size());
    }
    // The first question n (from `from`) for which `test(n)` holds.
    template <typename F>
    int find(F test, int from = 1) {
        for (int n = from; n <= BKUIPanel::Last; ++n)
            if (test(n))
                return n;
        ADD_FAILURE() << "no such question in the bank";
        return 1;
    }
};

TEST_F(Quiz, EveryQuestionAndOptionShowsWholeOnEverySupportedScreen) {
    open();
    auto& fonts = eng().service<engine::FontLibrary>();
    auto* question = member("BKtopicText")->getComponent<engine::ui::Text>();
    for (const engine::Vec2 screen :
         {engine::Vec2{1280, 720}, {1024, 768}, {800, 600}, {720, 1560}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        eng().input().setScreenSize(screen);
        op->step();
        for (const auto& [k, topic] : bank().BKtopic) {
            // As the panel writes them: the number of the longest index, and each option.
            question->setText("100." + topic);
            EXPECT_TRUE(showsWhole(*question, fonts)) << question->text();
            for (const auto& [option, table] :
                 {std::pair{"A", &bank().BKA}, {"B", &bank().BKB}, {"C", &bank().BKC}}) {
                auto* text =
                    member(std::string("BK") + option + "Text")->getComponent<engine::ui::Text>();
                text->setText(std::string(option) + "." + table->at(k));
                EXPECT_TRUE(showsWhole(*text, fonts)) << text->text();
            }
        }
    }
}

TEST_F(Quiz, TheFirstVisitOpensQuestionOneUnansweredBesideTheFloatingGlobe) {
    open();
    EXPECT_EQ(text("BKtopicText"), question(1));
    EXPECT_EQ(text("BKAText"), "A." + bank().BKA.at("BK1"));
    EXPECT_EQ(chosen(), "");
    EXPECT_EQ(text("ResultText"), "");
    EXPECT_TRUE(hidden("BKNextBtn"));
    EXPECT_TRUE(shown("BKSureBtn"));
    EXPECT_EQ(bank().TargetName, "BK1");
    EXPECT_EQ(bank().type, TopicManagerBase::CameraType::NoCamera);
    EXPECT_TRUE(bank().member("Earth")->activeInHierarchy());
    EXPECT_FALSE(bank().member("ARCamera")->getComponent<tracker::ArCamera>()->enabled());

    op->tap("BKSureBtn");
    EXPECT_EQ(text("ResultText"), "未作答");
    EXPECT_EQ(verdictColour(), Red);
    EXPECT_EQ(playing("Error"), "Error");
    EXPECT_FALSE(prefs().hasKey("Question"));
    EXPECT_FALSE(logText().find("the quiz opens question 1") != std::string::npos);
}

TEST_F(Quiz, OnlyTheLastOptionChosenIsOnAndJudged) {
    open();
    choose(right());
    choose(wrong());
    EXPECT_EQ(chosen(), wrong());
    EXPECT_EQ(panel().myChoice, wrong());
    op->tap("BKSureBtn");
    EXPECT_EQ(text("ResultText"), "答错了");
    EXPECT_EQ(verdictColour(), Red);
    EXPECT_EQ(playing("Error"), "Error");
    choose(right());
    EXPECT_EQ(text("ResultText"), "");  // a new choice clears the verdict
}

TEST_F(Quiz, AWrongAnswerStaysAndARightOneMovesOnASecondLater) {
    open();
    choose(wrong());
    op->tap("BKSureBtn");
    EXPECT_TRUE(shown("BKSureBtn"));
    op->wait(2);
    EXPECT_EQ(text("BKtopicText"), question(1));

    choose(right());
    op->tap("BKSureBtn");
    EXPECT_EQ(text("ResultText"), "答对了");
    EXPECT_EQ(verdictColour(), Green);
    EXPECT_EQ(playing("Yes"), "Yes");
    EXPECT_TRUE(hidden("BKSureBtn"));
    op->wait(0.9);
    EXPECT_EQ(text("BKtopicText"), question(1));
    EXPECT_FALSE(prefs().hasKey("Question"));  // answering alone stores nothing
    op->wait(0.2);
    EXPECT_EQ(text("BKtopicText"), question(2));
    EXPECT_EQ(bank().TargetName, "BK2");
    EXPECT_EQ(pref("Question"), 2);
    EXPECT_TRUE(shown("BKSureBtn"));
    EXPECT_TRUE(hidden("BKNextBtn"));
    EXPECT_EQ(chosen(), "");
    EXPECT_EQ(text("ResultText"), "");
}

TEST_F(Quiz, OptionCIsShownOnlyForQuestionsThatHaveOne) {
    // A three-option question followed by a two-option one, and then one with three again.
    open();
    const int n = find([&](int q) { return !twoOptions(q) && twoOptions(q + 1); });
    const int back = find([&](int q) { return !twoOptions(q); }, n + 2);
    leave();
    prefs().setInt("Question", n);
    enter();
    EXPECT_TRUE(shown("Toggle_C"));
    choose(right());
    op->tap("BKSureBtn");
    op->wait(1.1);
    EXPECT_EQ(text("BKtopicText"), question(n + 1));
    EXPECT_TRUE(hidden("Toggle_C"));
    EXPECT_EQ(text("BKCText"), "C.");
    while (panel().index < back) {
        choose(right());
        op->tap("BKSureBtn");
        op->wait(1.1);
        EXPECT_EQ(shown("Toggle_C"), !twoOptions(panel().index)) << panel().index;
    }
}

TEST_F(Quiz, AfterTheLastQuestionComesTheFirst) {
    stored = BKUIPanel::Last;
    open();
    EXPECT_EQ(text("BKtopicText"), question(BKUIPanel::Last));
    choose(right());
    op->tap("BKSureBtn");
    op->wait(1.1);
    EXPECT_EQ(text("BKtopicText"), question(1));
    EXPECT_EQ(pref("Question"), 1);
}

TEST_F(Quiz, LeavingDuringTheWaitKeepsTheQuestionForTheNextVisitAndRestart) {
    stored = 5;
    open();
    choose(right());
    op->tap("BKSureBtn");
    leave();
    op->wait(2);
    EXPECT_EQ(pref("Question"), 5);
    enter();
    EXPECT_EQ(text("BKtopicText"), question(5));
    EXPECT_EQ(chosen(), "");

    choose(right());
    op->tap("BKSureBtn");
    op->wait(1.1);
    EXPECT_EQ(pref("Question"), 6);
    stored.reset();
    relaunch();
    enter();
    EXPECT_EQ(text("BKtopicText"), question(6));
}

TEST_F(Quiz, AStoredQuestionOutsideTheBankOpensTheFirstAndSaysSo) {
    const engine::Preferences::Value cases[] = {0, BKUIPanel::Last + 1, std::string("abc")};
    for (const auto& value : cases) {
        stored = value;
        open();
        SCOPED_TRACE(logText());
        EXPECT_EQ(text("BKtopicText"), question(1));
        int lines = 0;
        for (const auto& e : log.entries())
            lines += e.text.find("the quiz opens question 1") != std::string::npos;
        EXPECT_EQ(lines, 1);
        log.sink().clear();
    }
}

TEST_F(Quiz, TheSpeakerReadsTheQuestionOnShowOnlyWhenAsked) {
    open();
    op->wait(1);
    EXPECT_EQ(playing("BK"), "");
    op->tap("BKListenBtn");
    EXPECT_EQ(playing("BK"), "BK/BK1");
    op->wait(0.5);
    op->tap("BKListenBtn");  // again from the start
    EXPECT_LT(AudioManager::GetInstance().channel("BK")->time(), 0.2);
    choose(right());
    op->tap("BKSureBtn");
    op->wait(1.1);
    EXPECT_EQ(playing("BK"), "");  // the next question is not read out unasked
    op->tap("BKListenBtn");
    EXPECT_EQ(playing("BK"), "BK/BK2");
}

}  // namespace
