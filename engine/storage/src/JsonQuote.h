#pragma once

#include <string>
#include <string_view>

namespace engine::detail {

// Appends `text` as a JSON string literal: quotes, backslashes and control characters escaped,
// everything else (UTF-8 included) as it is. The caller makes sure the text is valid UTF-8.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace engine::detail
