#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/media/FontLibrary.h"

using engine::Color;
using engine::FontLibrary;
using engine::TextAlign;

namespace {

const std::string kChinese = "地球仪上有七大洲和四大洋，每个地方都有自己的名字。";
const std::string kEnglish = "The globe shows seven continents and four oceans.";

}  // namespace

TEST(FontLibrary, PicksTheSimplifiedChineseFaceOfTheSystemFont) {
    FontLibrary fonts;
    EXPECT_EQ(fonts.fontPath(), FontLibrary::kDefaultFontPath);
    EXPECT_EQ(fonts.familyName(), "Noto Sans CJK SC");

    // A configured face is taken as given.
    FontLibrary traditional({FontLibrary::kDefaultFontPath, 3});
    EXPECT_EQ(traditional.faceIndex(), 3);
    EXPECT_EQ(traditional.familyName(), "Noto Sans CJK TC");
}

TEST(FontLibrary, SetsLatinTextInNotoSansAndFallsBackToTheCjkFaceByCharacter) {
    FontLibrary fonts;
    EXPECT_EQ(fonts.latinFontPath(), FontLibrary::kDefaultLatinFontPath);
    EXPECT_EQ(fonts.latinFamilyName(), "Noto Sans");
    EXPECT_EQ(fonts.familyName(), "Noto Sans CJK SC");
    engine::Font& font = fonts.font(20);
    FontLibrary cjkOnly({FontLibrary::kDefaultFontPath, -1, ""});
    engine::Font& cjk = cjkOnly.font(20);
    EXPECT_TRUE(cjkOnly.latinFontPath().empty());

    // Chinese keeps the CJK face's one-em glyphs; English takes the Latin face's widths.
    EXPECT_EQ(font.lineWidth("地球仪"), 60);
    EXPECT_NE(font.lineWidth(kEnglish), cjk.lineWidth(kEnglish));

    // Punctuation follows the script around it: narrow quote marks in English, full-width ones
    // in Chinese.
    struct Case {
        const char* text;
        const char* without;
        int least, most;
    };
    const Case cases[] = {
        {"say “hi”", "say hi", 4, 16},
        {"“hi” there", "hi there", 4, 16},
        {"地“球”", "地球", 40, 40},
        {"“地球”", "地球", 40, 40},
        {"地球，仪", "地球仪", 20, 20},
        {"Globe，地球", "Globe地球", 20, 20},  // full-width forms stay in the CJK face
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int marks = font.lineWidth(c.text) - font.lineWidth(c.without);
        EXPECT_GE(marks, c.least);
        EXPECT_LE(marks, c.most);
    }
}

TEST(FontLibrary, MixedScriptsShareOneBaseline) {
    FontLibrary fonts;
    engine::Font& font = fonts.font(40);
    const Color ink{0, 0, 0, 255};
    // The lowest and highest inked rows of the columns [from, to).
    auto rows = [](const engine::Picture& p, int from, int to) {
        int top = p.height(), bottom = -1;
        for (int y = 0; y < p.height(); ++y)
            for (int x = from; x < to; ++x)
                if (p.at(x, y).a > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair{top, bottom};
    };
    const int h = font.lineWidth("H");
    const engine::Picture latin = font.render("H", 0, TextAlign::Left, ink);
    const engine::Picture wide = font.render("地", 0, TextAlign::Left, ink);
    const engine::Picture mixed = font.render("H地H", 0, TextAlign::Left, ink);
    ASSERT_EQ(mixed.height(), font.lineHeight());
    // Each glyph sits where it sits alone, so both stand on the same line.
    EXPECT_EQ(rows(mixed, 0, h), rows(latin, 0, h));
    EXPECT_EQ(rows(mixed, h, h + 40), rows(wide, 0, 40));
    // The Latin baseline (the bottom of "H") lies within the ideograph's lower part.
    const auto [hTop, hBottom] = rows(latin, 0, h);
    const auto [wTop, wBottom] = rows(wide, 0, 40);
    EXPECT_GE(wBottom, hBottom);
    EXPECT_LE(wBottom - hBottom, 8);
    // And both faces are the same size: a capital is about three quarters of the ideograph.
    EXPECT_NEAR(static_cast<double>(hBottom - hTop) / (wBottom - wTop), 0.8, 0.1);
}

TEST(FontLibrary, AMissingLatinFontLeavesTheCjkFaceToSetEverything) {
    engine::ScopedLogCapture log;
    FontLibrary fonts({"", -1, "/nonexistent/Latin.ttf"});
    EXPECT_TRUE(fonts.latinFontPath().empty());
    EXPECT_EQ(fonts.font(20).lineWidth("地球"), 40);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "text: font /nonexistent/Latin.ttf not found; Noto Sans CJK SC sets "
                             "Latin text too (install fonts-noto-core)"));
}

TEST(FontLibrary, AMissingConfiguredFontFallsBackToTheDefaultWithAWarning) {
    engine::ScopedLogCapture log;
    FontLibrary fonts({"/nonexistent/Font.ttf", 0});
    EXPECT_EQ(fonts.familyName(), "Noto Sans CJK SC");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "text: font /nonexistent/Font.ttf not found; using the default font"));
}

TEST(FontLibrary, FontsAreCachedBySize) {
    FontLibrary fonts;
    engine::Font& small = fonts.font(16);
    EXPECT_EQ(&fonts.font(16), &small);
    engine::Font& large = fonts.font(32);
    EXPECT_NE(&large, &small);
    EXPECT_EQ(fonts.cachedSizes(), 2u);
    EXPECT_GT(large.lineHeight(), small.lineHeight());
    EXPECT_THROW(fonts.font(0), std::invalid_argument);
}

TEST(FontLibrary, MeasuresChineseAndEnglishWithTheRealFont) {
    FontLibrary fonts;
    engine::Font& font = fonts.font(20);
    // Chinese glyphs are one em wide; Latin ones are narrower.
    EXPECT_EQ(font.lineWidth("地"), 20);
    EXPECT_EQ(font.lineWidth("地球仪"), 60);
    EXPECT_LT(font.lineWidth("abc"), 60);
    EXPECT_GT(font.lineWidth("abc"), 0);
    EXPECT_EQ(font.lineWidth(""), 0);
    EXPECT_GE(font.lineHeight(), 20);
    EXPECT_EQ(font.ascent() - font.descent(), font.lineHeight());
}

TEST(FontLibrary, WrapsToTheWidthAndThePreferredHeightFollowsTheLines) {
    FontLibrary fonts;
    engine::Font& font = fonts.font(20);
    const int line = font.lineHeight();

    const auto wide = font.wrap(kChinese, 300);
    const auto narrow = font.wrap(kChinese, 120);
    EXPECT_GT(narrow.size(), wide.size());
    for (const auto& l : narrow)
        EXPECT_LE(font.lineWidth(l), 120) << l;
    EXPECT_EQ(font.preferredHeight(kChinese, 300), static_cast<int>(wide.size()) * line);
    EXPECT_EQ(font.preferredHeight(kChinese, 120), static_cast<int>(narrow.size()) * line);

    // English keeps its words whole.
    for (const auto& l : font.wrap(kEnglish, 150)) {
        EXPECT_LE(font.lineWidth(l), 150) << l;
        EXPECT_NE(l.front(), ' ');
        EXPECT_NE(l.back(), ' ');
    }
    EXPECT_EQ(font.wrap("The globe", 10000), (std::vector<std::string>{"The globe"}));
    EXPECT_EQ(font.wrap("The globe", font.lineWidth("The globe") - 1),
              (std::vector<std::string>{"The", "globe"}));

    EXPECT_EQ(font.preferredHeight("", 200), 0);
    EXPECT_EQ(font.preferredHeight("地球", 200), line);
    EXPECT_EQ(font.preferredHeight("地球\n城市", 200), 2 * line);
    EXPECT_EQ(font.preferredWidth("地球\n城市上空"), 80);
}

TEST(FontLibrary, RendersAlignedLinesInTheColour) {
    FontLibrary fonts;
    engine::Font& font = fonts.font(20);
    const Color red{200, 10, 20, 255};
    struct Case {
        TextAlign align;
        int expectedLeft;
    };
    // "地球" is 40 pixels wide in a 200 pixel box.
    const Case cases[] = {{TextAlign::Left, 0}, {TextAlign::Center, 80}, {TextAlign::Right, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const engine::Picture picture = font.render("地球", 200, c.align, red);
        ASSERT_EQ(picture.width(), 200);
        ASSERT_EQ(picture.height(), font.lineHeight());
        int minX = picture.width();
        int maxX = -1;
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const Color p = picture.at(x, y);
                if (p.a == 0)
                    continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                opaque += p.a == 255;
                EXPECT_EQ(p.r, red.r);
                EXPECT_EQ(p.g, red.g);
                EXPECT_EQ(p.b, red.b);
            }
        EXPECT_GT(opaque, 20) << "solid ink";
        // Glyph ink sits inside its one-em cells.
        EXPECT_GE(minX, c.expectedLeft);
        EXPECT_LT(minX, c.expectedLeft + 6);
        EXPECT_LE(maxX, c.expectedLeft + 40);
        EXPECT_GT(maxX, c.expectedLeft + 34);
    }

    const engine::Picture twoLines = font.render("地球\n城", 0, TextAlign::Left, red);
    EXPECT_EQ(twoLines.width(), 40) << "preferred width without a width";
    EXPECT_EQ(twoLines.height(), 2 * font.lineHeight());
    EXPECT_TRUE(font.render("", 100, TextAlign::Left, red).empty());

    const engine::Picture faint = font.render("地", 0, TextAlign::Left, {0, 0, 0, 128});
    int strongest = 0;
    for (int y = 0; y < faint.height(); ++y)
        for (int x = 0; x < faint.width(); ++x)
            strongest = std::max<int>(strongest, faint.at(x, y).a);
    EXPECT_EQ(strongest, 128) << "the colour's alpha scales the ink";
}

TEST(FontLibrary, LaysOutEveryKindOfTextWithinItsBoxLosingNothing) {
    FontLibrary fonts;
    const std::string kNoLineStart[] = {"，", "。", "！", "？", "、"};
    // Spaces may go at a break, and nothing else.
    auto withoutSpaces = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '\n')
                out += c;
        return out;
    };
    const std::string texts[] = {
        kEnglish,
        kChinese,
        "埃菲尔铁塔矗立在法国巴黎，是为1889年的世界博览会建造的！高约300米，你知道吗？",
        "The Eiffel Tower（埃菲尔铁塔）stands in Paris, “the City of Light”。它高约300米。",
        "Pneumonoultramicroscopicsilicovolcanoconiosis is a long word.",
        "一、二、三！四？五。六，七、八。",
        "",
        "Line one\n\n第三行",
    };
    for (const int size : {16, 24, 33}) {
        engine::Font& font = fonts.font(size);
        for (const int width : {90, 160, 300, 520}) {
            for (const std::string& text : texts) {
                SCOPED_TRACE(std::to_string(size) + " px in " + std::to_string(width) + ": " +
                             text);
                const auto lines = font.wrap(text, width);
                std::string joined;
                for (const std::string& line : lines) {
                    // Only a single character wider than the box may stick out.
                    const auto chars = std::count_if(line.begin(), line.end(), [](char c) {
                        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
                    });
                    if (chars > 1) {
                        EXPECT_LE(font.lineWidth(line), width) << line;
                    }
                    for (const std::string& mark : kNoLineStart) {
                        EXPECT_NE(line.rfind(mark, 0), 0u) << line;
                    }
                    joined += line;
                }
                EXPECT_EQ(withoutSpaces(joined), withoutSpaces(text));
                EXPECT_EQ(font.preferredHeight(text, width),
                          static_cast<int>(lines.size()) * font.lineHeight());
                if (text.empty()) {
                    EXPECT_TRUE(lines.empty());
                }
            }
        }
    }
}
