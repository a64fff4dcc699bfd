#include "engine/media/AudioSource.h"

#include "engine/Engine.h"
#include "engine/media/AudioSystem.h"

namespace engine {

AudioPlayer& AudioSource::player() {
    if (!player_) {
        player_ = std::make_unique<AudioPlayer>(engine().service<AudioSystem>());
        player_->setLoop(loop_);
        player_->setVolume(volume_);
        player_->setPlayWhenLoaded(playOnAwake_);
        if (clip_)
            player_->setClip(clip_);
    }
    return *player_;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    player().setClip(clip_);
}

const std::shared_ptr<const AudioClip>& AudioSource::clip() const {
    return clip_;
}

void AudioSource::play() {
    player().play();
}
void AudioSource::pause() {
    player().pause();
}
void AudioSource::unPause() {
    player().resume();
}
void AudioSource::stop() {
    if (player_)
        player_->stop();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (player_)
        player_->setLoop(loop);
}

void AudioSource::setVolume(double volume) {
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (player_)
        player_->setVolume(volume_);
}

void AudioSource::setPlayOnAwake(bool on) {
    playOnAwake_ = on;
    if (player_)
        player_->setPlayWhenLoaded(on);
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    player_.reset();
}

}  // namespace engine
