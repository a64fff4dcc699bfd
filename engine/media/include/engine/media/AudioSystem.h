#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Lifeline.h"
#include "engine/System.h"
#include "engine/media/AudioClip.h"

namespace engine {

namespace detail {
class MixerDevice;
}

class AudioPlayer;

// Opens the sound output and decodes clips. With no usable sound device (headless runs, CI) it
// falls back to SDL's dummy driver, so decoding, lengths and player states behave the same.
// Players made on a system are advanced together by advance(), once per frame. Added to the
// engine as a system, it does that itself at the start of every frame, so a voice started during
// a frame is first moved on by the next frame's delta and its position is the game time since it
// started.
class AudioSystem : public System, public Tracked {
  public:
    AudioSystem();
    ~AudioSystem() override;

    // Decodes WAV or Ogg Vorbis bytes. Bytes that do not decode give nullptr and a warning.
    std::shared_ptr<const AudioClip> loadClip(std::span<const std::uint8_t> bytes,
                                              std::string_view name = {}) const;
    // As loadClip, from a file; a missing file gives nullptr without a log line.
    std::shared_ptr<const AudioClip> loadClipFile(const std::string& path) const;

    // Moves every player of this system on by one frame of the engine clock.
    void advance(double seconds);
    // advance(engine.deltaTime()).
    void onFrameBegin(Engine& engine) override;

    int sampleRate() const;
    int outputChannels() const;
    const std::string& driverName() const;
    bool usingDummyDriver() const { return driverName() == "dummy"; }
    // Mixer channels currently allocated (grows as players are created).
    int mixerChannelCount() const;
    std::size_t playerCount() const { return players_.size(); }

  private:
    friend class AudioPlayer;
    void attach(AudioPlayer* player);
    void detach(AudioPlayer* player);

    std::shared_ptr<detail::MixerDevice> device_;
    std::vector<AudioPlayer*> players_;
};

}  // namespace engine
