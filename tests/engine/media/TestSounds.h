#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace media_test {

// A 16-bit PCM WAV file of a square wave.
inline std::vector<std::uint8_t> makeWav(int rate, int frames, int channels) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * channels * 2);
    std::vector<std::uint8_t> b(44 + dataSize);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); };
    std::memcpy(&b[0], "RIFF", 4);
    put32(4, 36 + dataSize);
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, static_cast<std::uint16_t>(channels));
    put32(24, static_cast<std::uint32_t>(rate));
    put32(28, static_cast<std::uint32_t>(rate * channels * 2));
    put16(32, static_cast<std::uint16_t>(channels * 2));
    put16(34, 16);
    std::memcpy(&b[36], "data", 4);
    put32(40, dataSize);
    for (int i = 0; i < frames * channels; ++i) {
        const auto s = static_cast<std::int16_t>((i / 40) % 2 ? 3000 : -3000);
        std::memcpy(&b[44 + static_cast<std::size_t>(i) * 2], &s, 2);
    }
    return b;
}

inline std::string dataPath(const std::string& name) {
    return std::string(GLOBELENS_SOURCE_DIR) + "/tests/engine/media/data/" + name;
}

}  // namespace media_test
