#pragma once

#include <cstdint>

namespace engine {

// Bytes of this process held in memory now; 0 where the system does not tell.
std::uint64_t residentMemoryBytes();

}  // namespace engine
