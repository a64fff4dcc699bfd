#pragma once

#include <string>
#include <string_view>

// The emoji drawn on the picture card of a topic object (by topic code and object key), from
// Noto Color Emoji; the topic's own emoji when the object has none of its own.
std::string cardEmoji(std::string_view code, std::string_view key);
