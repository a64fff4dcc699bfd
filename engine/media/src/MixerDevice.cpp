#include "MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/media/LibraryLog.h"

namespace engine::detail {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kInitialMixerChannels = 16;

// Starts SDL audio and opens the mixer; on failure leaves nothing open and returns the reason.
std::string tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return SDL_GetError();
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason.empty() ? "unknown error" : reason;
    }
    return {};
}

}  // namespace

std::shared_ptr<MixerDevice> MixerDevice::acquire() {
    static std::mutex m;
    static std::weak_ptr<MixerDevice> current;
    std::lock_guard lock(m);
    if (auto device = current.lock())
        return device;
    std::shared_ptr<MixerDevice> device(new MixerDevice());
    current = device;
    return device;
}

MixerDevice::MixerDevice() {
    // The drivers are tried quietly; one line below says which one plays.
    routeLibraryLogs();
    std::string failure = tryOpen();
    const std::string deviceFailure = failure;
    if (!failure.empty()) {
        const char* attempted = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        if (attempted && std::string(attempted) == "dummy")
            throw std::runtime_error("audio: cannot open the dummy audio driver: " + failure);
        // The environment variable outranks normal hints, so override it for this attempt.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        failure = tryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!failure.empty())
            throw std::runtime_error("audio: cannot open the dummy audio driver: " + failure);
    }

    // Ogg Vorbis needs its decoder started; WAV is always there.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::warning(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());

    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &outputChannels_);
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * outputChannels_;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    if (!deviceFailure.empty())
        Log::warning("audio: no sound device (" + deviceFailure +
                     "); using the dummy audio driver, nothing is heard");
    else
        Log::info("audio: " + driver_ + ", " + std::to_string(frequency_) + " Hz, " +
                  std::to_string(outputChannels_) + " channels");
    taken_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialMixerChannels)), false);
}

MixerDevice::~MixerDevice() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerDevice::takeChannel() {
    auto it = std::find(taken_.begin(), taken_.end(), false);
    if (it == taken_.end()) {
        const int grown = std::max(kInitialMixerChannels, channelCount() * 2);
        const int before = channelCount();
        taken_.resize(static_cast<std::size_t>(Mix_AllocateChannels(grown)), false);
        if (channelCount() <= before)
            throw std::runtime_error("audio: cannot allocate more mixer channels");
        it = taken_.begin() + before;
    }
    *it = true;
    const int channel = static_cast<int>(it - taken_.begin());
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return channel;
}

void MixerDevice::releaseChannel(int channel) {
    if (channel < 0 || channel >= channelCount())
        return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    taken_[static_cast<std::size_t>(channel)] = false;
}

}  // namespace engine::detail
