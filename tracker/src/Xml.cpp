#include "Xml.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace tracker {
namespace {

constexpr int kMaxDepth = 64;
// Far above what a dataset holds (a few dozen targets of six attributes each), far below what
// would make a load take long.
constexpr std::size_t kMaxAttributes = 256;
constexpr std::size_t kMaxElements = 65536;

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    XmlElement document() {
        skipMisc();
        if (!startsWith("<")) {
            fail("expected the root element");
        }
        XmlElement root = element(0);
        skipMisc();
        if (position_ != text_.size()) {
            fail("content after the root element");
        }
        return root;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw XmlError("XML: " + what + " at byte " + std::to_string(position_));
    }
    bool atEnd() const { return position_ >= text_.size(); }
    bool startsWith(std::string_view s) const { return text_.substr(position_).starts_with(s); }
    void expect(std::string_view s) {
        if (!startsWith(s)) {
            fail("expected '" + std::string(s) + "'");
        }
        position_ += s.size();
    }
    void skipSpace() {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(text_[position_]))) {
            ++position_;
        }
    }
    void skipPast(std::string_view end) {
        const auto found = text_.find(end, position_);
        if (found == std::string_view::npos) {
            fail("unterminated '" + std::string(end) + "'");
        }
        position_ = found + end.size();
    }
    // Whitespace, comments, processing instructions and a doctype between elements.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                skipPast("?>");
            } else if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<!DOCTYPE")) {
                skipPast(">");
            } else {
                return;
            }
        }
    }
    static bool nameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
               c == ':' || (static_cast<unsigned char>(c) >= 0x80);
    }
    std::string name() {
        const std::size_t start = position_;
        while (!atEnd() && nameChar(text_[position_])) {
            ++position_;
        }
        if (position_ == start) {
            fail("expected a name");
        }
        return std::string(text_.substr(start, position_ - start));
    }
    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    std::string decode(std::string_view raw) const {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out.push_back(raw[i]);
                continue;
            }
            const auto semi = raw.find(';', i);
            if (semi == std::string_view::npos || semi - i > 12) {
                fail("bad character reference");
            }
            const std::string_view ref = raw.substr(i + 1, semi - i - 1);
            if (ref == "amp") {
                out.push_back('&');
            } else if (ref == "lt") {
                out.push_back('<');
            } else if (ref == "gt") {
                out.push_back('>');
            } else if (ref == "quot") {
                out.push_back('"');
            } else if (ref == "apos") {
                out.push_back('\'');
            } else if (ref.size() > 1 && ref[0] == '#') {
                const bool hex = ref[1] == 'x' || ref[1] == 'X';
                const std::string_view digits = ref.substr(hex ? 2 : 1);
                if (digits.empty()) {
                    fail("bad character reference");
                }
                std::uint32_t cp = 0;
                for (char c : digits) {
                    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                  : hex && std::isxdigit(static_cast<unsigned char>(c))
                                      ? (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10)
                                      : -1;
                    if (d < 0) {
                        fail("bad character reference");
                    }
                    cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                    if (cp > 0x10FFFF) {
                        fail("character reference out of range");
                    }
                }
                appendUtf8(out, cp);
            } else {
                fail("unknown entity '" + std::string(ref) + "'");
            }
            i = semi;
        }
        return out;
    }
    XmlElement element(int depth) {
        if (depth > kMaxDepth) {
            fail("elements nested too deeply");
        }
        expect("<");
        if (++elements_ > kMaxElements) {
            fail("more than " + std::to_string(kMaxElements) + " elements");
        }
        XmlElement e;
        e.name = name();
        std::unordered_set<std::string_view> seen;
        for (;;) {
            skipSpace();
            if (startsWith("/>")) {
                position_ += 2;
                return e;
            }
            if (startsWith(">")) {
                ++position_;
                break;
            }
            const std::size_t keyStart = position_;
            std::string key = name();
            skipSpace();
            expect("=");
            skipSpace();
            if (atEnd() || (text_[position_] != '"' && text_[position_] != '\'')) {
                fail("expected a quoted attribute value");
            }
            const char quote = text_[position_++];
            const auto close = text_.find(quote, position_);
            if (close == std::string_view::npos) {
                fail("unterminated attribute value");
            }
            const std::string_view raw = text_.substr(position_, close - position_);
            if (raw.find('<') != std::string_view::npos) {
                fail("'<' in an attribute value");
            }
            if (e.attributes.size() == kMaxAttributes) {
                fail("more than " + std::to_string(kMaxAttributes) + " attributes");
            }
            // Names are views of the text, which outlives the parse.
            if (!seen.insert(text_.substr(keyStart, key.size())).second) {
                fail("attribute '" + key + "' given twice");
            }
            e.attributes.emplace_back(std::move(key), decode(raw));
            position_ = close + 1;
        }
        for (;;) {
            if (atEnd()) {
                fail("element '" + e.name + "' is not closed");
            }
            if (startsWith("</")) {
                position_ += 2;
                if (name() != e.name) {
                    fail("closing tag does not match '" + e.name + "'");
                }
                skipSpace();
                expect(">");
                return e;
            }
            if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<?")) {
                skipPast("?>");
            } else if (startsWith("<![CDATA[")) {
                position_ += 9;
                const auto end = text_.find("]]>", position_);
                if (end == std::string_view::npos) {
                    fail("unterminated CDATA");
                }
                e.text.append(text_.substr(position_, end - position_));
                position_ = end + 3;
            } else if (startsWith("<")) {
                e.children.push_back(element(depth + 1));
            } else {
                const auto next = text_.find('<', position_);
                const std::size_t end = next == std::string_view::npos ? text_.size() : next;
                e.text += decode(text_.substr(position_, end - position_));
                position_ = end;
            }
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t elements_ = 0;
};

}  // namespace

const std::string* XmlElement::attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

XmlElement parseXml(std::string_view text) {
    return Parser(text).document();
}

std::string escapeXml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace tracker
