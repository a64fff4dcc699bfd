#pragma once

namespace engine::detail {

// The SDL libraries a media service needs. Each is started when its first user appears and shut
// down when its last user goes, so services can be created and destroyed any number of times.
enum class SdlPart { Core, Ttf, Image };

// Holds one use of an SDL library for its lifetime. The core part is for users that start SDL
// subsystems themselves (audio); SDL_ttf and SDL_image need no SDL subsystem.
class SdlUse {
  public:
    explicit SdlUse(SdlPart part);
    ~SdlUse();
    SdlUse(const SdlUse&) = delete;
    SdlUse& operator=(const SdlUse&) = delete;

  private:
    SdlPart part_;
};

}  // namespace engine::detail
