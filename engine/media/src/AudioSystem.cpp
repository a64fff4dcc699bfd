#include "engine/media/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "ClipData.h"
#include "MixerDevice.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/media/AudioPlayer.h"

namespace engine {

AudioSystem::AudioSystem() : device_(detail::MixerDevice::acquire()) {}

AudioSystem::~AudioSystem() {
    // Players may outlive the system; they keep the device and simply stop being advanced here.
    players_.clear();
}

std::shared_ptr<const AudioClip> AudioSystem::loadClip(std::span<const std::uint8_t> bytes,
                                                       std::string_view name) const {
    const std::string label = name.empty() ? std::string("(unnamed)") : std::string(name);
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::warning("audio: clip " + label + " has no decodable data");
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: SDL_mixer leaks the stream on some failures when told to close it.
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
    if (source)
        SDL_RWclose(source);
    if (!chunk) {
        Log::warning("audio: clip " + label + " does not decode: " + Mix_GetError());
        return nullptr;
    }
    const std::int64_t frames = static_cast<std::int64_t>(chunk->alen) / device_->bytesPerFrame();
    auto data = std::make_unique<detail::ClipData>(device_, chunk);
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::string(name), std::move(data), frames, device_->frequency()));
}

std::shared_ptr<const AudioClip> AudioSystem::loadClipFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return loadClip(bytes, path);
}

void AudioSystem::advance(double seconds) {
    for (AudioPlayer* player : players_)
        player->advance(seconds);
}

void AudioSystem::onFrameBegin(Engine& engine) {
    advance(engine.deltaTime());
}

int AudioSystem::sampleRate() const {
    return device_->frequency();
}

int AudioSystem::outputChannels() const {
    return device_->outputChannels();
}

const std::string& AudioSystem::driverName() const {
    return device_->driverName();
}

int AudioSystem::mixerChannelCount() const {
    return device_->channelCount();
}

void AudioSystem::attach(AudioPlayer* player) {
    players_.push_back(player);
}

void AudioSystem::detach(AudioPlayer* player) {
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

}  // namespace engine
