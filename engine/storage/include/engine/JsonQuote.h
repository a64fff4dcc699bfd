#pragma once

#include <string>
#include <string_view>

namespace engine {

// Appends `text` escaped for the inside of a JSON string: quotes, backslashes and control
// characters escaped, everything else (UTF-8 included) as it is. The caller makes sure the text
// is valid UTF-8.
void appendJsonEscaped(std::string& out, std::string_view text);

// Appends `text` as a JSON string literal, quotes included.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace engine
