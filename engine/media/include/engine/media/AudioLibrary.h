#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/AudioClip.h"

namespace engine {

class AudioSystem;
class Resources;

// Packaged audio clips by resource path ("Sources/BGM"), decoded once and shared.
class AudioLibrary {
  public:
    AudioLibrary(AudioSystem& system, const Resources& resources);

    // The clip, or null when the package has no such clip (or it does not decode).
    std::shared_ptr<const AudioClip> load(std::string_view resourcePath);

  private:
    AudioSystem& system_;
    const Resources& resources_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache_;
};

}  // namespace engine
