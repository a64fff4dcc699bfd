#include "Utf8.h"

namespace engine::detail {

std::vector<Utf8Char> splitUtf8(std::string_view text) {
    std::vector<Utf8Char> chars;
    chars.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t size = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            size = 1;
            code = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            size = 2;
            code = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            size = 3;
            code = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            size = 4;
            code = lead & 0x07;
        }
        bool valid = size > 0 && i + size <= text.size();
        for (std::size_t k = 1; valid && k < size; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (next & 0x3f);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid &&
            (code < kMinimum[size] || code > 0x10ffff || (code >= 0xd800 && code < 0xe000)))
            valid = false;
        if (!valid) {
            chars.push_back({0xfffd, i, 1});
            ++i;
            continue;
        }
        chars.push_back({code, i, size});
        i += size;
    }
    return chars;
}

}  // namespace engine::detail
