#include "StartupFixture.h"
#include "app/core/BranchIds.h"
#include "app/shell/GameManager.h"
#include "app/shell/Scene_Manager.h"

using namespace globelens;
using G = BranchID_GameManager;

namespace {

struct GameControlTest : StartupFixture {
    void send(G branch, std::optional<std::string> text) {
        args.notification = std::move(text);
        GameManager::GetInstance().SendMsg(branch, args);
    }
};

TEST_F(GameControlTest, FirstRunStartsTheMusicLoopedAndKeepsItAcrossScenes) {
    boot();
    EXPECT_EQ(prefs().getInt("Audio", -1), 1);
    auto* bgm = channel("BGM");
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_TRUE(bgm->loop());
    EXPECT_EQ(bgm->clip()->name(), "Sources/BGM");
    eng->run(3);
    EXPECT_EQ(sceneName(), "Load");
    EXPECT_EQ(channel("BGM"), bgm);  // survived the change under the persistent root
    EXPECT_NE(GameControl::find(), nullptr);
}

TEST_F(GameControlTest, MusicOffThenOn) {
    boot();
    send(G::PlayAudio, "0");
    EXPECT_EQ(prefs().getInt("Audio", -1), 0);
    EXPECT_EQ(channel("BGM")->state(), engine::PlayState::Paused);
    eng->run(10);
    send(G::PlayAudio, "1");
    EXPECT_TRUE(channel("BGM")->isPlaying());
    EXPECT_DOUBLE_EQ(channel("BGM")->time(), 0.0);
    EXPECT_TRUE(channel("BGM")->loop());
    send(G::PlayAudio, "yes");  // re-applies, changes nothing stored
    EXPECT_EQ(prefs().getInt("Audio", -1), 1);
}

TEST_F(GameControlTest, MusicStoredOffPausesAChannelThatDoesNotExistYet) {
    prefs().setInt("Audio", 0);
    boot();
    EXPECT_TRUE(logged(engine::LogLevel::Info, "BGM不存在"));
    EXPECT_EQ(channel("BGM"), nullptr);
}

TEST_F(GameControlTest, LanguageIsStoredOnlyForZeroOrOneAndAlwaysBroadcast) {
    boot();
    std::vector<std::string> heard;
    static const char op = 0;
    GameManager::GetInstance().RegistMsg(
        G::GetLanguageResult, NoticeDelegate::fromCallable(control(), &op, [&](Notice& n) {
            heard.push_back(*n.EventArgs->notification);
        }));
    send(G::GetLanguage, "");
    send(G::GetLanguage, "1");
    send(G::GetLanguage, "2");
    send(G::GetLanguage, std::nullopt);
    EXPECT_EQ(heard, (std::vector<std::string>{"0", "1", "1", "1"}));
    EXPECT_EQ(prefs().getInt("Language", -1), 1);
}

TEST_F(GameControlTest, SettingsHandlersTable) {
    boot();
    struct Case {
        G branch;
        std::optional<std::string> text;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {G::Earth, "3", "Earth", 0}, {G::Earth, "", "Earth", 0},
        {G::Earth, "2", "Earth", 2}, {G::Question, "7", "Question", 7},
        {G::Auth, " 1 ", "Auth", 1}, {G::PlayEffect, "0", "AudioEffect", 0},
    };
    for (const auto& c : cases) {
        send(c.branch, c.text);
        EXPECT_EQ(prefs().getInt(c.key, -1), c.expected) << c.key << " " << c.text.value_or("");
    }
    send(G::Choose, "JQ");
    EXPECT_EQ(prefs().getString("Choose", "?"), "JQ");
    // A text that is not a number fails after the default was written; the value stays.
    EXPECT_THROW(send(G::Question, "next"), std::invalid_argument);
    EXPECT_EQ(prefs().getInt("Question", -1), 7);
    prefs().deleteKey("Auth");
    EXPECT_THROW(send(G::Auth, "yes"), std::invalid_argument);
    EXPECT_EQ(prefs().getInt("Auth", -1), 0);
}

TEST_F(GameControlTest, EffectsOffPauseTheClickInsteadOfPlayingIt) {
    boot();
    send(G::PlayEffect, "");
    ASSERT_NE(channel("Effect"), nullptr);
    EXPECT_TRUE(channel("Effect")->isPlaying());
    send(G::PlayEffect, "0");
    EXPECT_EQ(channel("Effect")->state(), engine::PlayState::Paused);
    send(G::PlayEffect, "");
    EXPECT_EQ(channel("Effect")->state(), engine::PlayState::Paused);
}

TEST_F(GameControlTest, BackTwiceWithinTwoSecondsQuits) {
    boot();
    eng->run(5);
    eng->input().queueKey(engine::Key::Back);
    eng->step();
    engine::Node* tip = control().tip.get();
    ASSERT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->getComponent<engine::ui::Text>()->text(), "再点击一次，退出程序");
    eng->run(90);  // 1.5 s
    EXPECT_FALSE(eng->quitRequested());
    eng->input().queueKey(engine::Key::Back);
    eng->step();
    EXPECT_TRUE(eng->quitRequested());
    EXPECT_TRUE(logged(engine::LogLevel::Info, "退出程序"));
}

TEST_F(GameControlTest, BackPressesTooFarApartStartANewWait) {
    boot();
    eng->input().queueKey(engine::Key::Back);
    eng->step();
    eng->run(150);  // 2.5 s: the tip has gone and the wait has ended
    EXPECT_FALSE(control().tip->activeSelf());
    EXPECT_FALSE(control().IsTiming);
    eng->input().queueKey(engine::Key::Back);
    eng->step();
    EXPECT_FALSE(eng->quitRequested());
    EXPECT_TRUE(control().tip->activeSelf());
    EXPECT_TRUE(control().IsTiming);
}

TEST_F(GameControlTest, ShowTipRestartsARunningTip) {
    boot();
    control().showTip("first");
    eng->run(90);
    control().showTip("识别数据下载失败，请检测网络！");
    eng->run(90);  // 1.5 s into the second tip: still shown
    EXPECT_TRUE(control().tip->activeSelf());
    EXPECT_EQ(control().tip->getComponent<engine::ui::Text>()->text(),
              "识别数据下载失败，请检测网络！");
    eng->run(40);
    EXPECT_FALSE(control().tip->activeSelf());
}

}  // namespace
