#include "ShellFixture.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameControl.h"
#include "engine/Node.h"
#include "engine/media/AudioSource.h"

using namespace globelens;

namespace {

struct Button : ShellFixture {
    OnButtonPressed* button = nullptr;
    std::vector<std::string> calls;

    void SetUp() override {
        ShellFixture::SetUp();
        wav("Sources/Effect.wav", 0.1);
        eng->createNode("Audios").addComponent<AudioBase>();
        eng->createNode("Game").addComponent<GameControl>();
        auto& node = eng->createNode("MainStartBtn");
        button = &node.addComponent<OnButtonPressed>();
        button->value = "JQ";
        eng->step();
    }
    void watch(bool in, bool ing, bool out) {
        if (in)
            button->pressin.add([&](const std::string& v) { calls.push_back("in:" + v); });
        if (ing)
            button->pressing.add([&](const std::string&) { calls.push_back("ing"); });
        if (out)
            button->pressout.add([&](const std::string& v) { calls.push_back("out:" + v); });
    }
    engine::AudioSource* effect() { return AudioManager::GetInstance().channel("Effect"); }
    long count(const std::string& what) { return std::count(calls.begin(), calls.end(), what); }
};

TEST_F(Button, TapShorterThanTheDelay) {
    watch(true, true, true);
    button->PointerDown();
    ASSERT_NE(effect(), nullptr);
    EXPECT_TRUE(effect()->isPlaying());
    eng->run(6);  // 0.1 s
    button->PointerUp();
    eng->run(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"in:JQ", "out:JQ"}));
}

TEST_F(Button, OneSecondHoldRepeatsEveryPhysicsStepAfterTheDelay) {
    watch(true, true, true);
    button->PointerDown();
    eng->run(60);
    button->PointerUp();
    eng->run(10);
    EXPECT_EQ(calls.front(), "in:JQ");
    EXPECT_EQ(calls.back(), "out:JQ");
    // 1 s of 0.02 s steps, none during the first 0.2 s.
    EXPECT_GE(count("ing"), 38);
    EXPECT_LE(count("ing"), 41);
    EXPECT_EQ(calls[1], "ing");
}

TEST_F(Button, OnlyPressInHandlersSoundTheClick) {
    watch(false, false, true);
    button->PointerDown();
    button->PointerUp();
    EXPECT_EQ(effect(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"out:JQ"}));
}

TEST_F(Button, RemoveAllEventByStatus) {
    watch(true, true, true);
    button->RemoveAllEvent("up");
    EXPECT_EQ(button->pressout.size(), 1u);
    button->RemoveAllEvent("Up");
    EXPECT_TRUE(button->pressout.empty());
    EXPECT_FALSE(button->pressin.empty());
    button->RemoveAllEvent("Down");
    button->RemoveAllEvent("Ing");
    EXPECT_TRUE(button->pressin.empty());
    EXPECT_TRUE(button->pressing.empty());
}

TEST_F(Button, EffectsOffStillRunsThePressHandlers) {
    prefs().setInt("AudioEffect", 0);
    watch(true, false, false);
    button->PointerDown();
    EXPECT_EQ(calls, (std::vector<std::string>{"in:JQ"}));
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Effect不存在"));  // pause on a channel never made
}

}  // namespace
