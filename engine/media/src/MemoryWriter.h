#pragma once

#include <cstdint>
#include <vector>

struct SDL_RWops;

namespace engine::detail {

// An SDL stream that writes into a growing byte vector, for encoders that only write to streams.
// The stream is freed by SDL_RWclose (or by an encoder told to free it); the vector stays.
SDL_RWops* openMemoryWriter(std::vector<std::uint8_t>& out);

}  // namespace engine::detail
