#include <gtest/gtest.h>

#include <string>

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
