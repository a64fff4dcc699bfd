#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioPlayer.h"

namespace engine {

// A node's audio player. It plays through the engine's AudioSystem service, which it looks up
// the first time it needs a voice. Disabling or destroying it stops the sound.
class AudioSource : public Component {
  public:
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const;

    void play();
    void pause();
    // Goes on from a pause; a stopped source starts from the beginning.
    void unPause();
    void stop();

    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setVolume(double volume);
    double volume() const { return volume_; }
    // Whether setting a clip starts it at once.
    void setPlayOnAwake(bool on);
    bool playOnAwake() const { return playOnAwake_; }

    PlayState state() const { return player_ ? player_->state() : PlayState::Stopped; }
    bool isPlaying() const { return state() == PlayState::Playing; }
    double time() const { return player_ ? player_->position() : 0.0; }

  protected:
    void onDisable() override;
    void onDestroy() override;

  private:
    AudioPlayer& player();

    std::unique_ptr<AudioPlayer> player_;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    double volume_ = 1.0;
};

}  // namespace engine
