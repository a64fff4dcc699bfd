#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestSounds.h"
#include "engine/media/AudioPlayer.h"
#include "engine/media/AudioSystem.h"

using engine::AudioPlayer;
using engine::AudioSystem;
using engine::PlayState;

namespace {

// A player with a clip of exactly 1.25 s at the device rate, not started.
class AudioPlayerTest : public ::testing::Test {
  protected:
    AudioPlayerTest() {
        clip_ = audio_.loadClip(
            media_test::makeWav(audio_.sampleRate(), audio_.sampleRate() * 5 / 4, 1), "tone");
        player_.setPlayWhenLoaded(false);
        player_.setClip(clip_);
    }

    AudioSystem audio_;
    std::shared_ptr<const engine::AudioClip> clip_;
    AudioPlayer player_{audio_};
};

}  // namespace

TEST_F(AudioPlayerTest, PlaysOnTheEngineClockAndStopsAtTheEnd) {
    ASSERT_DOUBLE_EQ(player_.length(), 1.25);
    EXPECT_EQ(player_.state(), PlayState::Stopped);
    player_.advance(0.5);
    EXPECT_EQ(player_.position(), 0.0) << "a stopped voice does not move";

    player_.play();
    EXPECT_EQ(player_.state(), PlayState::Playing);
    player_.advance(1.0);
    EXPECT_TRUE(player_.isPlaying());
    EXPECT_DOUBLE_EQ(player_.position(), 1.0);
    player_.advance(0.25);
    EXPECT_EQ(player_.state(), PlayState::Stopped) << "ends exactly at its length";
    EXPECT_EQ(player_.position(), 0.0);
    EXPECT_EQ(Mix_Playing(player_.mixerChannel()), 0) << "the sound ends with the voice";
}

TEST_F(AudioPlayerTest, LoopWrapsAroundTheClipEnd) {
    player_.setLoop(true);
    player_.play();
    player_.advance(1.0);
    player_.advance(0.5);
    EXPECT_TRUE(player_.isPlaying());
    EXPECT_NEAR(player_.position(), 0.25, 1e-12);
    player_.advance(2.5);  // two whole lengths
    EXPECT_NEAR(player_.position(), 0.25, 1e-12);

    player_.setLoop(false);
    player_.advance(1.0);
    EXPECT_EQ(player_.state(), PlayState::Stopped);
}

TEST_F(AudioPlayerTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
    player_.play();
    player_.advance(0.5);
    player_.pause();
    EXPECT_EQ(player_.state(), PlayState::Paused);
    player_.advance(3.0);
    EXPECT_TRUE(player_.isPaused());
    EXPECT_DOUBLE_EQ(player_.position(), 0.5);

    player_.resume();
    EXPECT_TRUE(player_.isPlaying());
    player_.advance(0.25);
    EXPECT_DOUBLE_EQ(player_.position(), 0.75);
    player_.resume();  // already playing: left alone
    EXPECT_DOUBLE_EQ(player_.position(), 0.75);
}

TEST_F(AudioPlayerTest, StopRewindsAndPlayRestartsFromTheBeginning) {
    player_.play();
    player_.advance(0.75);
    player_.play();
    EXPECT_EQ(player_.position(), 0.0) << "play again while playing restarts";

    player_.advance(0.5);
    player_.stop();
    EXPECT_EQ(player_.state(), PlayState::Stopped);
    EXPECT_EQ(player_.position(), 0.0);
    player_.pause();
    EXPECT_EQ(player_.state(), PlayState::Stopped) << "only a playing voice pauses";

    player_.resume();
    EXPECT_TRUE(player_.isPlaying()) << "play again on a stopped voice starts it";
    EXPECT_EQ(player_.position(), 0.0);
}

TEST_F(AudioPlayerTest, ClipChangesStopAndPlayWhenLoadedStartsTheNewClip) {
    player_.play();
    player_.advance(0.5);
    player_.setClip(clip_);
    EXPECT_EQ(player_.state(), PlayState::Stopped) << "play-when-loaded is off";
    EXPECT_EQ(player_.position(), 0.0);

    player_.setPlayWhenLoaded(true);
    player_.setClip(clip_);
    EXPECT_TRUE(player_.isPlaying());

    player_.setClip(nullptr);
    EXPECT_EQ(player_.state(), PlayState::Stopped);
    EXPECT_EQ(player_.length(), 0.0);
    player_.play();
    EXPECT_EQ(player_.state(), PlayState::Stopped) << "nothing to play";

    AudioPlayer fresh(audio_);
    EXPECT_TRUE(fresh.playWhenLoaded()) << "on by default";
    EXPECT_FALSE(fresh.loop());
    EXPECT_EQ(fresh.volume(), 1.0);
}

TEST_F(AudioPlayerTest, VolumeIsClampedAndReachesTheMixerChannel) {
    struct Case {
        double asked;
        double kept;
        int mixer;
    };
    const Case cases[] = {
        {0.5, 0.5, 64},
        {1.5, 1.0, MIX_MAX_VOLUME},
        {-0.2, 0.0, 0},
        {0.25, 0.25, 32},
        {std::numeric_limits<double>::quiet_NaN(), 0.25, 32},  // ignored
        {std::numeric_limits<double>::infinity(), 1.0, MIX_MAX_VOLUME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        player_.setVolume(c.asked);
        EXPECT_EQ(player_.volume(), c.kept);
        EXPECT_EQ(Mix_Volume(player_.mixerChannel(), -1), c.mixer);
    }
    player_.play();
    EXPECT_EQ(Mix_Volume(player_.mixerChannel(), -1), MIX_MAX_VOLUME) << "kept across play";
}

TEST(AudioPlayer, MixerChannelMirrorsPlayPauseResumeAndStop) {
    AudioSystem audio;
    // Long enough that the real sound cannot run out while the test runs.
    auto clip = audio.loadClip(media_test::makeWav(8000, 8000 * 60, 1));
    ASSERT_NE(clip, nullptr);
    AudioPlayer player(audio);
    player.setClip(clip);
    const int channel = player.mixerChannel();
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_NE(Mix_GetChunk(channel), nullptr);
    player.pause();
    EXPECT_EQ(Mix_Paused(channel), 1);
    player.resume();
    EXPECT_EQ(Mix_Paused(channel), 0);
    EXPECT_EQ(Mix_Playing(channel), 1);
    player.stop();
    EXPECT_EQ(Mix_Playing(channel), 0);
}
