#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace tracker {

// A 256-bit binary descriptor packed in four words, so distances are four popcounts.
using PackedDescriptor = std::array<std::uint64_t, 4>;

inline int hammingDistance(const PackedDescriptor& a, const PackedDescriptor& b) {
    return std::popcount(a[0] ^ b[0]) + std::popcount(a[1] ^ b[1]) + std::popcount(a[2] ^ b[2]) +
           std::popcount(a[3] ^ b[3]);
}

}  // namespace tracker
