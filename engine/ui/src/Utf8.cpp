#include "Utf8.h"

namespace engine::ui::utf8 {

namespace {
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!continuation(text[i]) || i == 0)
            ++n;
    return n;
}

std::string_view prefix(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuation(text[i]) && i != 0)
            continue;
        if (seen == count)
            return text.substr(0, i);
        ++seen;
    }
    return text;
}

bool popBack(std::string& text) {
    if (text.empty())
        return false;
    std::size_t i = text.size() - 1;
    while (i > 0 && continuation(text[i]))
        --i;
    text.erase(i);
    return true;
}

}  // namespace engine::ui::utf8
