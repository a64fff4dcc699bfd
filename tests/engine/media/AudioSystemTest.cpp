#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestSounds.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/media/AudioPlayer.h"
#include "engine/media/AudioSystem.h"

using engine::AudioPlayer;
using engine::AudioSystem;

TEST(AudioSystem, FallsBackToTheDummyDriverWhenTheDeviceDoesNotOpen) {
    // Each test case runs in a process of its own, so changing the environment is contained.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::ScopedLogCapture log;
    {
        AudioSystem audio;
        EXPECT_TRUE(audio.usingDummyDriver());
        auto clip = audio.loadClip(media_test::makeWav(44100, 44100, 1));
        ASSERT_NE(clip, nullptr);
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 1.0);
    }
    // One line says what plays, whatever the drivers tried said.
    int lines = 0;
    bool warned = false;
    for (const auto& e : log.entries()) {
        lines += e.text.rfind("audio: ", 0) == 0;
        warned |= e.level == engine::LogLevel::Warning &&
                  e.text.find("using the dummy audio driver") != std::string::npos;
    }
    EXPECT_TRUE(warned);
    EXPECT_EQ(lines, 1);
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioSystem, CanBeCreatedAndDestroyedRepeatedly) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        AudioSystem audio;
        auto clip = audio.loadClip(media_test::makeWav(22050, 22050, 1));
        ASSERT_NE(clip, nullptr);
        AudioPlayer player(audio);
        player.setClip(clip);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_EQ(audio.playerCount(), 1u);
    }
}

TEST(AudioSystem, AdvanceMovesEveryVoiceAndManyVoicesGetChannelsOfTheirOwn) {
    AudioSystem audio;
    auto shortClip = audio.loadClip(media_test::makeWav(audio.sampleRate(), audio.sampleRate(), 1));
    auto longClip =
        audio.loadClip(media_test::makeWav(audio.sampleRate(), audio.sampleRate() * 3, 1));
    ASSERT_TRUE(shortClip && longClip);

    // More voices than the mixer starts with.
    std::vector<std::unique_ptr<AudioPlayer>> voices;
    std::set<int> channels;
    for (int i = 0; i < 40; ++i) {
        voices.push_back(std::make_unique<AudioPlayer>(audio));
        voices.back()->setClip(i % 2 ? longClip : shortClip);
        channels.insert(voices.back()->mixerChannel());
    }
    EXPECT_EQ(channels.size(), voices.size());
    EXPECT_GE(audio.mixerChannelCount(), 40);
    EXPECT_EQ(audio.playerCount(), 40u);

    audio.advance(1.5);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(voices[i]->isPlaying(), i % 2 == 1);
        EXPECT_DOUBLE_EQ(voices[i]->position(), i % 2 ? 1.5 : 0.0);
    }

    // A destroyed voice frees its channel for the next one and is no longer advanced.
    const int freed = voices[7]->mixerChannel();
    voices.erase(voices.begin() + 7);
    EXPECT_EQ(audio.playerCount(), 39u);
    AudioPlayer next(audio);
    EXPECT_EQ(next.mixerChannel(), freed);
}

TEST(AudioSystem, PlayersAndClipsMayOutliveTheSystem) {
    auto audio = std::make_unique<AudioSystem>();
    auto clip = audio->loadClip(media_test::makeWav(44100, 44100, 1));
    AudioPlayer player(*audio);
    player.setClip(clip);
    audio.reset();

    player.advance(0.5);
    EXPECT_DOUBLE_EQ(player.position(), 0.5);
    player.advance(0.5);
    EXPECT_FALSE(player.isPlaying());
    AudioSystem again;
    EXPECT_EQ(again.playerCount(), 0u);
}

TEST(AudioSystem, AsAnEngineSystemVoicesFollowGameTime) {
    engine::Engine engine(std::make_unique<engine::VirtualClock>(4.0));  // 0.25 s frames
    auto audio = std::make_shared<AudioSystem>();
    engine.addSystem(audio);
    auto clip = audio->loadClip(media_test::makeWav(audio->sampleRate(), audio->sampleRate(), 1));
    AudioPlayer player(*audio);

    engine.step();
    player.setClip(clip);  // started between frames, as a component's update would
    engine.step();
    EXPECT_DOUBLE_EQ(player.position(), 0.25) << "one frame after it started";
    engine.run(2);
    EXPECT_DOUBLE_EQ(player.position(), 0.75);
    engine.step();
    EXPECT_FALSE(player.isPlaying()) << "a one-second clip ends one game second after its start";
}
