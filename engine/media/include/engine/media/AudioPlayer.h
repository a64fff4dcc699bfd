#pragma once

#include <memory>

#include "engine/Lifeline.h"
#include "engine/media/AudioClip.h"

namespace engine {

class AudioSystem;

namespace detail {
class MixerDevice;
}

enum class PlayState { Stopped, Playing, Paused };

const char* toString(PlayState state);

// One voice: a clip, a play state and a position on the engine's clock. The state and position
// are logical: they move only through advance(), so runs on a virtual clock are deterministic.
// A mixer channel of its own plays the real sound alongside, mirroring play, pause, resume, stop
// and volume.
class AudioPlayer {
  public:
    explicit AudioPlayer(AudioSystem& system);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Replaces the clip and stops; with play-when-loaded on, a new clip then starts at once.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    // Starts the clip from its beginning, also when already playing. Without a clip: nothing.
    void play();
    // Holds the position; only a playing voice pauses.
    void pause();
    // Plays again: a paused voice goes on from where it was, a stopped one starts from the
    // beginning, a playing one is left alone.
    void resume();
    // Stops and rewinds to the beginning.
    void stop();

    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    // Clamped to 0..1; a NaN leaves the volume unchanged.
    void setVolume(double volume);
    double volume() const { return volume_; }

    // On by default: setting a clip starts it.
    void setPlayWhenLoaded(bool on) { playWhenLoaded_ = on; }
    bool playWhenLoaded() const { return playWhenLoaded_; }

    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    bool isPaused() const { return state_ == PlayState::Paused; }
    // Seconds from the clip's beginning.
    double position() const { return position_; }
    // The clip's length in seconds, 0 without a clip.
    double length() const;

    // Moves a playing voice on by `seconds` of engine time: a looping voice wraps at the clip's
    // end, any other stops there and rewinds. Negative steps count as zero.
    void advance(double seconds);

    // The mixer channel this voice plays on.
    int mixerChannel() const { return channel_; }

  private:
    void startSound(bool looping);

    std::shared_ptr<detail::MixerDevice> device_;
    AudioSystem* system_;
    LifelineRef systemAlive_;
    int channel_;
    std::shared_ptr<const AudioClip> clip_;
    PlayState state_ = PlayState::Stopped;
    double position_ = 0.0;
    bool loop_ = false;
    double volume_ = 1.0;
    bool playWhenLoaded_ = true;
    bool soundLooping_ = false;
};

}  // namespace engine
