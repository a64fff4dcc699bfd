#pragma once

#include <cstddef>
#include <cstdint>

namespace tracker {

// CRC-32 as in zlib and PNG (reflected polynomial 0xEDB88320).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace tracker
