#include <gtest/gtest.h>

#include "TestSounds.h"
#include "engine/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSystem.h"

using engine::AudioSystem;
using media_test::makeWav;

namespace {

struct WavCase {
    int rate;
    int frames;
    int channels;
};

}  // namespace

TEST(AudioClip, WavLengthComesFromTheDecodedFramesAtAnySourceRate) {
    AudioSystem audio;
    const WavCase cases[] = {
        {22050, 27563, 1},  // 1.25 s, rounded up to a whole frame
        {44100, 12345, 2},  // device rate: no conversion
        {48000, 48000, 1},  // exactly one second, resampled down
        {8000, 10000, 2},   // 1.25 s, resampled up
        {11025, 1, 1},      // a single frame
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.frames) + " frames");
        auto clip = audio.loadClip(makeWav(c.rate, c.frames, c.channels), "tone");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(clip->sampleRate(), audio.sampleRate());
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(),
                         static_cast<double>(clip->frames()) / clip->sampleRate());
        // Resampling may round by a frame of the output, never more.
        EXPECT_NEAR(clip->lengthSeconds(), static_cast<double>(c.frames) / c.rate,
                    1.0 / audio.sampleRate());
    }
}

TEST(AudioClip, OggVorbisLengthIsExact) {
    AudioSystem audio;
    // 27562 frames at 22050 Hz.
    auto clip = audio.loadClipFile(media_test::dataPath("tone-1.25s-22050.ogg"));
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->lengthSeconds(), 27562.0 / 22050, 1.0 / audio.sampleRate());
}

TEST(AudioClip, UndecodableBytesAreAbsentWithAWarningAndAMissingFileSilently) {
    AudioSystem audio;
    engine::ScopedLogCapture log;

    std::vector<std::uint8_t> truncated = makeWav(22050, 100, 1);
    truncated.resize(20);
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},
        {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'},
        truncated,
    };
    for (const auto& bytes : broken) {
        log.sink().clear();
        EXPECT_EQ(audio.loadClip(bytes, "broken"), nullptr);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.entries()[0].text.find("clip broken"), std::string::npos);
    }

    log.sink().clear();
    EXPECT_EQ(audio.loadClipFile(media_test::dataPath("no-such-clip.wav")), nullptr);
    EXPECT_TRUE(log.entries().empty());
}
