#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A Base64 text that is not well formed.
class Base64Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decodes standard Base64 (A-Z a-z 0-9 + /, "=" padding). White space anywhere is skipped.
// Strict about everything else: any other character, a symbol count that is not a multiple of
// four, padding anywhere but at the very end, or more than two padding signs throw Base64Error.
// Unused low bits in the last symbol are ignored, as most decoders do.
std::vector<std::uint8_t> base64Decode(std::string_view text);

// Standard Base64 with padding, no line breaks.
std::string base64Encode(std::span<const std::uint8_t> bytes);

}  // namespace engine
