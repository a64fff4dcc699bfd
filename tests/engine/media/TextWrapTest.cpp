#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/TextWrap.h"

namespace {

// Every character is 10 pixels wide.
int tenPerCharacter(std::string_view text) {
    int chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xc0) != 0x80;
    return chars * 10;
}

struct WrapCase {
    const char* what;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

}  // namespace

TEST(TextWrap, BreaksWhereTheScriptAllows) {
    const WrapCase cases[] = {
        {"empty text has no line", "", 100, {}},
        {"fits on one line", "hello", 100, {"hello"}},
        {"English breaks at spaces", "hello big world", 90, {"hello big", "world"}},
        {"spaces at a break are dropped", "hello    world", 50, {"hello", "world"}},
        {"leading spaces of a paragraph stay", "  hi there", 50, {"  hi", "there"}},
        {"a word too wide breaks between letters",
         "abcdefghij kl",
         40,
         {"abcd", "efgh", "ij", "kl"}},
        {"Chinese breaks between any two characters",
         "地球仪上的城市",
         30,
         {"地球仪", "上的城", "市"}},
        {"no closing punctuation at a line start", "地球，仪器", 20, {"地", "球，", "仪器"}},
        {"no opening punctuation at a line end", "地球《城市》", 30, {"地球", "《城", "市》"}},
        {"mixed scripts break at the script change", "城市Beijing", 50, {"城市", "Beiji", "ng"}},
        {"explicit newline always breaks", "a\nb", 100, {"a", "b"}},
        {"CRLF is one break", "a\r\nb", 100, {"a", "b"}},
        {"a trailing newline adds an empty line", "a\n", 100, {"a", ""}},
        {"a newline alone is two empty lines", "\n", 100, {"", ""}},
        {"width zero breaks only at newlines", "hello world\n地球", 0, {"hello world", "地球"}},
        {"a character wider than the width still gets a line", "地球", 5, {"地", "球"}},
        {"a word broken between letters leaves no closing mark at a line start",
         "Light”。",
         50,
         {"Ligh", "t”。"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::wrapText(c.text, c.width, tenPerCharacter), c.lines);
    }
}

TEST(TextWrap, EveryLineFitsAndNoCharacterIsLost) {
    const std::string text =
        "GlobeLens 地球仪，showing the seven continents 和四大洋。Each object has a name.";
    for (int width = 10; width <= 200; width += 7) {
        SCOPED_TRACE(width);
        const auto lines = engine::wrapText(text, width, tenPerCharacter);
        std::string joined;
        for (const auto& line : lines) {
            EXPECT_LE(tenPerCharacter(line), width) << line;
            joined += line;
        }
        std::string withoutSpaces;
        for (char ch : text)
            if (ch != ' ')
                withoutSpaces += ch;
        std::string joinedWithoutSpaces;
        for (char ch : joined)
            if (ch != ' ')
                joinedWithoutSpaces += ch;
        EXPECT_EQ(joinedWithoutSpaces, withoutSpaces);
    }
}
