#include "engine/media/AudioPlayer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "ClipData.h"
#include "MixerDevice.h"
#include "engine/media/AudioSystem.h"

namespace engine {

const char* toString(PlayState state) {
    switch (state) {
        case PlayState::Stopped:
            return "stopped";
        case PlayState::Playing:
            return "playing";
        case PlayState::Paused:
            return "paused";
    }
    return "?";
}

AudioPlayer::AudioPlayer(AudioSystem& system)
    : device_(system.device_),
      system_(&system),
      systemAlive_(system.lifeline()),
      channel_(device_->takeChannel()) {
    system.attach(this);
}

AudioPlayer::~AudioPlayer() {
    if (systemAlive_.alive())
        system_->detach(this);
    device_->releaseChannel(channel_);
}

void AudioPlayer::setClip(std::shared_ptr<const AudioClip> clip) {
    stop();
    clip_ = std::move(clip);
    if (clip_ && playWhenLoaded_)
        play();
}

double AudioPlayer::length() const {
    return clip_ ? clip_->lengthSeconds() : 0.0;
}

void AudioPlayer::play() {
    if (!clip_)
        return;
    state_ = PlayState::Playing;
    position_ = 0.0;
    startSound(loop_);
}

void AudioPlayer::pause() {
    if (state_ != PlayState::Playing)
        return;
    state_ = PlayState::Paused;
    Mix_Pause(channel_);
}

void AudioPlayer::resume() {
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
        Mix_Resume(channel_);
    } else if (state_ == PlayState::Stopped) {
        play();
    }
}

void AudioPlayer::stop() {
    state_ = PlayState::Stopped;
    position_ = 0.0;
    Mix_HaltChannel(channel_);
}

void AudioPlayer::setVolume(double volume) {
    if (std::isnan(volume))
        return;
    volume_ = std::clamp(volume, 0.0, 1.0);
    Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void AudioPlayer::advance(double seconds) {
    if (state_ != PlayState::Playing || !(seconds > 0.0))
        return;
    const double length = this->length();
    position_ += seconds;
    if (position_ < length)
        return;
    if (!loop_ || length <= 0.0) {
        stop();
        return;
    }
    position_ = std::fmod(position_, length);
    // Started without looping (loop switched on later) or already silent: realign the sound
    // with the logical wrap.
    if (!soundLooping_ || !Mix_Playing(channel_))
        startSound(true);
}

void AudioPlayer::startSound(bool looping) {
    soundLooping_ = looping;
    Mix_HaltChannel(channel_);
    Mix_PlayChannel(channel_, clip_->data().chunk, looping ? -1 : 0);
    Mix_Volume(channel_, static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

}  // namespace engine
