#include "ShellFixture.h"
#include "app/core/BranchIds.h"
#include "app/shell/AudioManager.h"
#include "engine/Node.h"
#include "engine/media/AudioSource.h"
#include "testsupport/DuringFrame.h"

using namespace globelens;
using B = BranchID_AudioManager;

struct AudioManagerTest : ShellFixture {
    engine::Node* root = nullptr;
    void SetUp() override {
        ShellFixture::SetUp();
        wav("Sources/BGM.wav", 2.0);
        wav("Sources/JQ/1/3.wav", 12.5);
        root = &eng->createNode("Audios");
        root->addComponent<AudioBase>();
    }
    AudioManager& am() { return AudioManager::GetInstance(); }
    void send(B branch, std::optional<std::string> text) {
        args.notification = std::move(text);
        am().SendMsg(branch, args);
    }
};

TEST_F(AudioManagerTest, PlayCreatesTheChannelUnderTheRootAndLoops) {
    send(B::AudioName, "BGM");
    send(B::Play, "BGM");
    send(B::Loop, "BGM");
    auto* bgm = am().channel("BGM");
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(bgm->node().parent(), root);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_TRUE(bgm->loop());
    EXPECT_EQ(am().GetGameObject("BGM"), &bgm->node());
    eng->run(30);
    send(B::Play, "BGM");  // again: from the start, still looping
    EXPECT_DOUBLE_EQ(bgm->time(), 0.0);
    EXPECT_TRUE(bgm->loop());
    EXPECT_EQ(root->childCount(), 1u);
}

TEST_F(AudioManagerTest, MissingChannelsAndClips) {
    send(B::AudioName, "JQ");
    send(B::Pause, std::nullopt);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "JQ不存在"));
    EXPECT_EQ(am().channel("JQ"), nullptr);

    log.sink().clear();
    send(B::Play, "JQ/9/1");  // no such clip: a silent channel all the same
    ASSERT_NE(am().channel("JQ"), nullptr);
    EXPECT_FALSE(am().channel("JQ")->isPlaying());
    send(B::Pause, std::nullopt);
    EXPECT_TRUE(log.entries().empty());

    send(B::Stop, std::nullopt);
    EXPECT_EQ(am().channel("JQ"), nullptr);
    send(B::Pause, std::nullopt);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "JQ不存在"));
    send(B::Play, "JQ/1/3");
    EXPECT_TRUE(am().channel("JQ")->isPlaying());

    send(B::AudioName, "");
    send(B::Play, "BGM");
    EXPECT_TRUE(logged(engine::LogLevel::Info, "不存在"));
}

TEST_F(AudioManagerTest, StopAndPlayInOneFrameLeavesTheNewChannelRegistered) {
    send(B::AudioName, "JQ");
    send(B::Play, "JQ/1/3");
    testsupport::duringFrame(*eng, [&] {
        send(B::Stop, std::nullopt);
        send(B::Play, "JQ/1/3");
    });
    ASSERT_NE(am().channel("JQ"), nullptr);
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_EQ(am().GetGameObject("JQ"), &am().channel("JQ")->node());
    EXPECT_TRUE(am().channel("JQ")->isPlaying());
}

TEST_F(AudioManagerTest, LoopNamingAnotherMissingChannelLeavesTheTargetAlone) {
    send(B::AudioName, "BGM");
    send(B::Play, "BGM");
    send(B::Loop, "Nothing");
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Nothing不存在"));
    EXPECT_FALSE(am().channel("BGM")->loop());
}

TEST_F(AudioManagerTest, LengthVolumeAndFailures) {
    send(B::AudioName, "JQ");
    EXPECT_FLOAT_EQ(am().GetLength(), 0.0f);
    send(B::Play, "JQ/1/3");
    EXPECT_NEAR(am().GetLength(), 12.5f, 1e-3f);
    send(B::Volume, "0.25");
    EXPECT_DOUBLE_EQ(am().channel("JQ")->volume(), 0.25);
    EXPECT_THROW(send(B::Volume, "loud"), std::invalid_argument);
    // A channel that never held a clip has no length to give.
    send(B::AudioName, "Silent");
    send(B::Play, "none");
    EXPECT_THROW(am().GetLength(), std::logic_error);
}

TEST_F(AudioManagerTest, ChannelsFollowTheGameClock) {
    send(B::AudioName, "BGM");
    send(B::Play, "BGM");
    eng->run(121);  // a little over the clip's 2 s
    EXPECT_FALSE(am().channel("BGM")->isPlaying());
}
