#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SdlRuntime.h"

namespace engine::detail {

// The process-wide open mixer device. Audio systems, clips and players share it, so it stays open
// while any of them lives; chunks are decoded in its format, so it must outlive them.
class MixerDevice {
  public:
    // The open device, opening it if nobody holds it. Falls back to SDL's dummy driver when the
    // default device cannot be opened (no sound card, headless runs).
    static std::shared_ptr<MixerDevice> acquire();

    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    int frequency() const { return frequency_; }
    int outputChannels() const { return outputChannels_; }
    int bytesPerFrame() const { return bytesPerFrame_; }
    const std::string& driverName() const { return driver_; }

    // A mixer channel for one player, growing the mixer's channel count when all are taken.
    int takeChannel();
    void releaseChannel(int channel);
    int channelCount() const { return static_cast<int>(taken_.size()); }

  private:
    MixerDevice();
    SdlUse sdl_{SdlPart::Core};
    int frequency_ = 0;
    int outputChannels_ = 0;
    int bytesPerFrame_ = 0;
    std::string driver_;
    std::vector<bool> taken_;
};

}  // namespace engine::detail
