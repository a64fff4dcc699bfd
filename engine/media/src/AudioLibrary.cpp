#include "engine/media/AudioLibrary.h"

#include "engine/Resources.h"
#include "engine/media/AudioSystem.h"

namespace engine {

AudioLibrary::AudioLibrary(AudioSystem& system, const Resources& resources)
    : system_(system), resources_(resources) {}

std::shared_ptr<const AudioClip> AudioLibrary::load(std::string_view resourcePath) {
    if (auto it = cache_.find(resourcePath); it != cache_.end())
        return it->second;
    std::shared_ptr<const AudioClip> clip;
    if (auto bytes = resources_.bytes(resourcePath, ResourceKind::Audio))
        clip = system_.loadClip(*bytes, resourcePath);
    cache_.emplace(std::string(resourcePath), clip);
    return clip;
}

}  // namespace engine
