#pragma once

namespace engine::detail {

// Scripts written without spaces between words (Chinese, Japanese, Korean), plus full-width
// forms: set in the CJK face and broken between any two characters.
bool isWideChar(char32_t c);

// Punctuation, spaces and symbols that belong to no script of their own: they take the face of
// the text around them, so quote marks are narrow in English and full-width in Chinese.
bool isNeutralChar(char32_t c);

}  // namespace engine::detail
