#include "engine/media/LibraryLog.h"

#include <SDL.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

void toEngineLog(void*, int category, SDL_LogPriority priority, const char* message) {
    static_cast<void>(category);
    const std::string text = std::string("SDL: ") + (message ? message : "");
    switch (priority) {
        case SDL_LOG_PRIORITY_CRITICAL:
        case SDL_LOG_PRIORITY_ERROR:
            Log::error(text);
            break;
        case SDL_LOG_PRIORITY_WARN:
            Log::warning(text);
            break;
        case SDL_LOG_PRIORITY_INFO:
            Log::info(text);
            break;
        default:
            break;
    }
}

// ALSA's handler is variadic; its lines are about the drivers SDL tries and the device it
// cannot open, which SDL reports in one error of its own.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaHandler = int (*)(AlsaHandler);

void quietenAlsa() {
    // Only when SDL would load ALSA anyway; the handle stays open for the process.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<SetAlsaHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(quietAlsa);
}

}  // namespace

void routeLibraryLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_LogSetOutputFunction(toEngineLog, nullptr);
        quietenAlsa();
    });
}

}  // namespace engine
