#include "SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace engine::detail {

namespace {

std::mutex& runtimeMutex() {
    static std::mutex m;
    return m;
}

std::array<int, 3> partUses{};

void startPart(SdlPart part) {
    switch (part) {
        case SdlPart::Core:
            return;
        case SdlPart::Ttf:
            if (TTF_Init() != 0)
                throw std::runtime_error(std::string("SDL_ttf start failed: ") + TTF_GetError());
            return;
        case SdlPart::Image: {
            // PNG and JPEG are linked in on Debian; a missing flag only means a loader that
            // would have been loaded on demand is absent, which the decoder reports later.
            const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
            if ((IMG_Init(wanted) & wanted) != wanted)
                Log::warning(std::string("SDL_image: PNG or JPEG support missing: ") +
                             IMG_GetError());
            return;
        }
    }
}

void stopPart(SdlPart part) {
    switch (part) {
        case SdlPart::Core:
            return;
        case SdlPart::Ttf:
            TTF_Quit();
            return;
        case SdlPart::Image:
            IMG_Quit();
            return;
    }
}

}  // namespace

SdlUse::SdlUse(SdlPart part) : part_(part) {
    std::lock_guard lock(runtimeMutex());
    auto& uses = partUses[static_cast<int>(part)];
    if (uses == 0)
        startPart(part);
    ++uses;
}

SdlUse::~SdlUse() {
    std::lock_guard lock(runtimeMutex());
    auto& uses = partUses[static_cast<int>(part_)];
    if (--uses == 0)
        stopPart(part_);
    // SDL_Quit also clears hints and other state that others may rely on, so only after the
    // last core use and when no subsystem, ours or not, is still running.
    if (part_ == SdlPart::Core && uses == 0 && SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

}  // namespace engine::detail
