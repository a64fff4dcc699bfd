// Base64: any text decodes or throws Base64Error; what decodes encodes to a text that decodes
// to the same bytes, and any bytes survive encoding and decoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/media/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (engine::base64Decode(engine::base64Encode(input)) !=
        std::vector<std::uint8_t>(input.begin(), input.end()))
        std::abort();
    try {
        const auto bytes =
            engine::base64Decode(std::string_view(reinterpret_cast<const char*>(data), size));
        if (engine::base64Decode(engine::base64Encode(bytes)) != bytes)
            std::abort();
    } catch (const engine::Base64Error&) {
    }
    return 0;
}
