#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width in pixels of one line of UTF-8 text.
using TextMeasure = std::function<int(std::string_view)>;

// Breaks UTF-8 text into lines no wider than `width` where it can:
// - "\n" always breaks ("\r\n" too); each paragraph gives at least one line, so "a\n" is two
//   lines and the empty text is no line at all;
// - Chinese, Japanese and Korean text breaks between any two characters, except before closing
//   punctuation ("，", "。", "）", ...) and after opening punctuation ("（", "《", ...);
// - other text breaks after spaces; the spaces at a break are dropped;
// - a word wider than the width on its own is broken between characters; a line always holds
//   at least one character;
// - a width of zero or less only breaks at "\n".
std::vector<std::string> wrapText(std::string_view text, int width, const TextMeasure& measure);

// Width of the widest piece wrapText cannot break at a break opportunity (an English word with
// the punctuation bound to it, one Chinese character with its bound punctuation): a width below
// it breaks a word between letters.
int widestUnbreakable(std::string_view text, const TextMeasure& measure);

}  // namespace engine
