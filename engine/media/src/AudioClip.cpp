#include "engine/media/AudioClip.h"

#include <SDL_mixer.h>

#include "ClipData.h"

namespace engine {

namespace detail {

ClipData::~ClipData() {
    // Halts any channel still playing it before the samples are freed.
    Mix_FreeChunk(chunk);
}

}  // namespace detail

AudioClip::AudioClip(std::string name, std::unique_ptr<detail::ClipData> data, std::int64_t frames,
                     int sampleRate)
    : name_(std::move(name)), data_(std::move(data)), frames_(frames), sampleRate_(sampleRate) {}

AudioClip::~AudioClip() = default;

double AudioClip::lengthSeconds() const {
    return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0;
}

}  // namespace engine
