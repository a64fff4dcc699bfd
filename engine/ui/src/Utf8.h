#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

// Code points in the text; a stray continuation byte counts as one.
std::size_t length(std::string_view text);
// The first `count` code points.
std::string_view prefix(std::string_view text, std::size_t count);
// Removes the last code point; false when the text is empty.
bool popBack(std::string& text);

}  // namespace engine::ui::utf8
