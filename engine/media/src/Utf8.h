#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::detail {

// One character of a UTF-8 text: its code point and where its bytes are. A malformed byte is a
// character of its own with the code point U+FFFD.
struct Utf8Char {
    char32_t code;
    std::size_t offset;
    std::size_t size;
};

std::vector<Utf8Char> splitUtf8(std::string_view text);

}  // namespace engine::detail
