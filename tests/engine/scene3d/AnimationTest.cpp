#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/scene3d/Animation.h"
#include "gtest/gtest.h"

using engine::Animation;
using engine::AnimationClip;

namespace {

// 60 frames a second on the virtual clock: 30 frames are half a second.
class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() : node(eng.createNode("bird")), anim(node.addComponent<Animation>()) {
        anim.addClip({"fly", 2.0, false, {}});
        anim.addClip({"flap", 0.5, true, {}});
        eng.step();
    }
    void frames(int n) { eng.run(static_cast<std::uint64_t>(n)); }

    engine::Engine eng;
    engine::Node& node;
    Animation& anim;
};

TEST_F(AnimationTest, ClipPlaysForItsLengthThenStops) {
    EXPECT_DOUBLE_EQ(anim.clipLength("fly"), 2.0);
    EXPECT_EQ(anim.clipLength("swim"), 0);
    ASSERT_TRUE(anim.play("fly"));
    EXPECT_TRUE(anim.isPlaying("fly"));
    EXPECT_FALSE(anim.isPlaying("flap"));
    frames(119);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_NEAR(anim.time(), 119.0 / 60, 1e-9);
    frames(1);  // exactly 2 seconds of game time
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.currentClip(), nullptr);
    EXPECT_EQ(anim.time(), 0);
}

TEST_F(AnimationTest, LoopingClipStartsOverAndPlayReplaces) {
    anim.play("flap");
    frames(45);  // one and a half turns
    EXPECT_TRUE(anim.isPlaying("flap"));
    EXPECT_NEAR(anim.time(), 0.25, 1e-6);
    // Playing another clip replaces it; playing the same clip again starts it over.
    anim.play("fly");
    EXPECT_TRUE(anim.isPlaying("fly"));
    frames(60);
    anim.play("fly");
    frames(60);
    EXPECT_TRUE(anim.isPlaying("fly"));
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    // An unknown clip is logged and leaves things as they are.
    anim.play("flap");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(anim.play("swim"));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning, "animation clip \"swim\" not found on \"bird\""));
    EXPECT_TRUE(anim.isPlaying("flap"));
}

TEST_F(AnimationTest, ClockStandsStillWhileDisabled) {
    anim.play("fly");
    frames(60);
    anim.setEnabled(false);
    frames(600);
    EXPECT_TRUE(anim.isPlaying("fly"));
    EXPECT_NEAR(anim.time(), 1.0, 1e-9);
    anim.setEnabled(true);
    frames(59);
    EXPECT_TRUE(anim.isPlaying());
    frames(1);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(AnimationTest, TrackMovesTheNodeAndDefaultClipPlaysAtStart) {
    AnimationClip hop{"hop", 1.0, false, {}};
    hop.track.position = {{0, {0, 0, 0}}, {0.5f, {0, 2, 0}}, {1, {0, 0, 0}}};
    hop.track.scale = {{0, {1, 1, 1}}, {1, {3, 3, 3}}};
    auto& n = eng.createNode("frog");
    auto& a = n.addComponent<Animation>();
    a.addClip(hop);
    a.setDefaultClip("hop");
    a.setPlayAutomatically(true);
    eng.step();  // starts and plays from this frame on
    EXPECT_TRUE(a.isPlaying("hop"));
    frames(15);
    EXPECT_NEAR(n.transform().localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(n.transform().localScale().x, 1.5f, 1e-4f);
    frames(60);  // past the end: the last keys hold
    EXPECT_FALSE(a.isPlaying());
    EXPECT_NEAR(n.transform().localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(n.transform().localScale().x, 3.0f, 1e-4f);
    // A clip without a track leaves the pose alone.
    a.addClip({"sit", 1.0, false, {}});
    n.transform().setLocalPosition({4, 4, 4});
    a.play("sit");
    frames(10);
    EXPECT_EQ(n.transform().localPosition(), (engine::Vec3{4, 4, 4}));
}

}  // namespace
