#pragma once

#include <memory>

#include "MixerDevice.h"

struct Mix_Chunk;

namespace engine::detail {

// A mixer chunk and the device whose format it is in.
struct ClipData {
    ClipData(std::shared_ptr<MixerDevice> d, Mix_Chunk* c) : device(std::move(d)), chunk(c) {}
    ~ClipData();
    ClipData(const ClipData&) = delete;
    ClipData& operator=(const ClipData&) = delete;

    std::shared_ptr<MixerDevice> device;
    Mix_Chunk* chunk;
};

}  // namespace engine::detail
