#include "engine/media/TextWrap.h"

#include <algorithm>

#include "CharClass.h"
#include "Utf8.h"

namespace engine {

namespace {

using detail::Utf8Char;

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// May not begin a line.
bool isClosing(char32_t c) {
    switch (c) {
        case U'，':
        case U'。':
        case U'、':
        case U'；':
        case U'：':
        case U'！':
        case U'？':
        case U'）':
        case U'》':
        case U'」':
        case U'』':
        case U'】':
        case U'〕':
        case U'〉':
        case U'〗':
        case U'〙':
        case U'〛':
        case U'”':
        case U'’':
        case U'…':
        case U'％':
        case U'·':
        case U'~':
        case U'～':
        case U'-':
        case U'—':
        case U',':
        case U'.':
        case U';':
        case U':':
        case U'!':
        case U'?':
        case U')':
        case U']':
        case U'}':
        case U'%':
        case U'"':
        case U'\'':
            return true;
        default:
            return false;
    }
}

// May not end a line.
bool isOpening(char32_t c) {
    switch (c) {
        case U'（':
        case U'《':
        case U'「':
        case U'『':
        case U'【':
        case U'〔':
        case U'〈':
        case U'〖':
        case U'〘':
        case U'〚':
        case U'“':
        case U'‘':
        case U'(':
        case U'[':
        case U'{':
            return true;
        default:
            return false;
    }
}

bool mayBreakBetween(char32_t before, char32_t after) {
    if (isSpace(after))
        return false;
    if (isSpace(before))
        return true;
    if (!detail::isWideChar(before) && !detail::isWideChar(after))
        return false;
    return !isClosing(after) && !isOpening(before);
}

class ParagraphWrapper {
  public:
    ParagraphWrapper(std::string_view text, int width, const TextMeasure& measure,
                     std::vector<std::string>& lines)
        : text_(text),
          chars_(detail::splitUtf8(text)),
          width_(width),
          measure_(measure),
          lines_(lines) {}

    void run() {
        if (width_ <= 0 || chars_.empty()) {
            lines_.emplace_back(text_);
            return;
        }
        std::size_t start = 0;   // first character of the current line
        std::size_t fitted = 0;  // end (exclusive) of what is known to fit on it
        for (std::size_t i = 1; i <= chars_.size(); ++i) {
            const bool boundary =
                i == chars_.size() || mayBreakBetween(chars_[i - 1].code, chars_[i].code);
            if (!boundary)
                continue;
            if (fits(start, i)) {
                fitted = i;
                continue;
            }
            if (fitted > start) {
                emit(start, fitted);
                start = skipSpaces(fitted);
            }
            // [start, i) holds no break opportunity; when it is still too wide on a line of its
            // own, break it between characters.
            while (start < i && !fits(start, i)) {
                std::size_t end = start + 1;
                while (end < i && fits(start, end + 1))
                    ++end;
                // Closing punctuation does not begin the next line: the character before it
                // goes down with it.
                while (end < i && end > start + 1 && isClosing(chars_[end].code))
                    --end;
                emit(start, end);
                start = skipSpaces(end);
            }
            fitted = i;
        }
        if (start < chars_.size())
            emit(start, chars_.size());
    }

  private:
    std::size_t skipSpaces(std::size_t i) const {
        while (i < chars_.size() && isSpace(chars_[i].code))
            ++i;
        return i;
    }

    // The text of characters [from, to) without the spaces at its end.
    std::string_view slice(std::size_t from, std::size_t to) const {
        while (to > from && isSpace(chars_[to - 1].code))
            --to;
        if (to <= from)
            return {};
        const std::size_t begin = chars_[from].offset;
        const std::size_t end = chars_[to - 1].offset + chars_[to - 1].size;
        return text_.substr(begin, end - begin);
    }

    bool fits(std::size_t from, std::size_t to) const {
        const std::string_view piece = slice(from, to);
        return piece.empty() || measure_(piece) <= width_;
    }

    void emit(std::size_t from, std::size_t to) { lines_.emplace_back(slice(from, to)); }

    std::string_view text_;
    std::vector<Utf8Char> chars_;
    int width_;
    const TextMeasure& measure_;
    std::vector<std::string>& lines_;
};

}  // namespace

int widestUnbreakable(std::string_view text, const TextMeasure& measure) {
    const std::vector<detail::Utf8Char> chars = detail::splitUtf8(text);
    int widest = 0;
    std::size_t start = 0;
    auto piece = [&](std::size_t from, std::size_t to) {
        while (from < to && (isSpace(chars[from].code) || chars[from].code == U'\n' ||
                             chars[from].code == U'\r'))
            ++from;
        while (to > from && (isSpace(chars[to - 1].code) || chars[to - 1].code == U'\n' ||
                             chars[to - 1].code == U'\r'))
            --to;
        if (to <= from)
            return;
        const std::size_t begin = chars[from].offset;
        const std::size_t end = chars[to - 1].offset + chars[to - 1].size;
        widest = std::max(widest, measure(text.substr(begin, end - begin)));
    };
    for (std::size_t i = 1; i <= chars.size(); ++i) {
        const bool boundary = i == chars.size() || chars[i].code == U'\n' ||
                              chars[i - 1].code == U'\n' ||
                              mayBreakBetween(chars[i - 1].code, chars[i].code);
        if (!boundary)
            continue;
        piece(start, i);
        start = i;
    }
    return widest;
}

std::vector<std::string> wrapText(std::string_view text, int width, const TextMeasure& measure) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find('\n', begin);
        std::string_view paragraph = text.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        ParagraphWrapper(paragraph, width, measure, lines).run();
        if (end == std::string_view::npos)
            break;
        begin = end + 1;
    }
    return lines;
}

}  // namespace engine
