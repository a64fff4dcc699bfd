#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "UiFixture.h"
#include "engine/media/FontLibrary.h"
#include "engine/ui/FontTextMeasurer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

using engine::ui::HorizontalOverflow;
using engine::ui::Text;

namespace {

// Every character is fontSize wide and lines are fontSize tall; breaks anywhere.
class GridMeasurer : public engine::ui::TextMeasurer {
  public:
    float preferredHeight(std::string_view text, int fontSize, float width, float) const override {
        const float chars = static_cast<float>(text.size());
        const float perLine = width > 0 ? std::max(1.0f, std::floor(width / fontSize)) : chars;
        return std::ceil(chars / perLine) * static_cast<float>(fontSize);
    }
    float preferredWidth(std::string_view text, int fontSize) const override {
        return static_cast<float>(text.size() * fontSize);
    }
};

// Counts what it is asked; a wider font (widen) gives other results, as other fonts would.
class CountingMeasurer : public GridMeasurer {
  public:
    float preferredHeight(std::string_view text, int fontSize, float width,
                          float k) const override {
        ++heights;
        return GridMeasurer::preferredHeight(text, fontSize * factor, width, k);
    }
    float preferredWidth(std::string_view text, int fontSize) const override {
        ++widths;
        return GridMeasurer::preferredWidth(text, fontSize * factor);
    }
    void widen() {
        ++factor;
        changed();
    }
    mutable int heights = 0;
    mutable int widths = 0;
    int factor = 1;
};

struct TextTest : UiFixture {
    engine::Node& node = box("JQNarrateText", 0, 0, 100, 20, false);
    Text& text = node.addComponent<Text>();
};

TEST_F(TextTest, PreferredHeightAtTheRectangleWidthOrUnwrapped) {
    EXPECT_THROW(text.preferredHeight(), std::logic_error);  // no measurer yet
    eng.provide<engine::ui::TextMeasurer>(std::make_shared<GridMeasurer>());
    text.setFontSize(10);
    text.setText(std::string(25, 'x'));
    EXPECT_FLOAT_EQ(text.preferredHeight(), 30);  // 10 a line at 100 wide
    EXPECT_FLOAT_EQ(text.preferredHeight(50), 50);
    text.setHorizontalOverflow(HorizontalOverflow::Overflow);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 10);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 250);
}

// Layout asks for the preferred sizes often: the measurer is asked again only when the answer
// may differ, and then the answer is the measurer's for the new state.
TEST_F(TextTest, PreferredSizesAreMeasuredAgainOnlyWhenWhatTheyDependOnChanges) {
    auto measurer = std::make_shared<CountingMeasurer>();
    eng.provide<engine::ui::TextMeasurer>(measurer);
    text.setFontSize(10);
    text.setText(std::string(25, 'x'));
    auto* rect = node.getComponent<engine::ui::RectTransform>();
    struct Case {
        const char* what;
        std::function<void()> make;
        bool heightAgain;
        bool widthAgain;
    };
    const Case cases[] = {
        {"nothing", [] {}, false, false},
        {"the text", [&] { text.setText(std::string(40, 'x')); }, true, true},
        {"the font size", [&] { text.setFontSize(12); }, true, true},
        {"the smallest font size", [&] { text.setMinFontSize(8); }, true, true},
        {"the width",
         [&] {
             rect->setSizeDelta({150, 20});
         },
         true, false},
        {"the overflow", [&] { text.setHorizontalOverflow(HorizontalOverflow::Overflow); }, true,
         false},
        {"the wrapping again", [&] { text.setHorizontalOverflow(HorizontalOverflow::Wrap); }, true,
         false},
        {"the screen's scale",
         [&] {
             eng.input().setScreenSize({1600, 1200});
         },
         true, false},
        {"the fonts", [&] { measurer->widen(); }, true, true},
        {"another measurer",
         [&] {
             auto next = std::make_shared<CountingMeasurer>();
             next->heights = measurer->heights;
             next->widths = measurer->widths;
             next->factor = 3;
             measurer = next;
             eng.provide<engine::ui::TextMeasurer>(measurer);
         },
         true, true},
    };
    text.preferredHeight();
    text.preferredWidth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const int heights = measurer->heights, widths = measurer->widths;
        const float w =
            text.horizontalOverflow() == HorizontalOverflow::Wrap ? rect->rect().width() : 0.0f;
        const float height = text.preferredHeight();
        const float width = text.preferredWidth();
        EXPECT_EQ(measurer->heights, heights + (c.heightAgain ? 1 : 0));
        EXPECT_EQ(measurer->widths, widths + (c.widthAgain ? 1 : 0));
        // Asked again at once, nothing is measured.
        EXPECT_EQ(text.preferredHeight(), height);
        EXPECT_EQ(text.preferredWidth(), width);
        EXPECT_EQ(measurer->heights, heights + (c.heightAgain ? 1 : 0));
        EXPECT_EQ(measurer->widths, widths + (c.widthAgain ? 1 : 0));
        EXPECT_EQ(height,
                  measurer->GridMeasurer::preferredHeight(
                      text.text(), text.fontSize() * measurer->factor, w, text.pixelsPerUnit()));
        EXPECT_EQ(width, measurer->GridMeasurer::preferredWidth(
                             text.text(), text.fontSize() * measurer->factor));
    }
    // A height at another width is measured there, and the text's own width again after it.
    EXPECT_FLOAT_EQ(text.preferredHeight(1e6f), 12 * 3);
    const int heights = measurer->heights;
    text.preferredHeight();
    EXPECT_EQ(measurer->heights, heights + 1);
}

TEST_F(TextTest, FontMeasurerBreaksLikeTheFont) {
    auto fonts = std::make_shared<engine::FontLibrary>();
    eng.provide<engine::ui::TextMeasurer>(std::make_shared<engine::ui::FontTextMeasurer>(fonts));
    text.setFontSize(20);
    text.setText("地球仪上印有图像目标，相机看到它时，应用会把三维内容挂在地球仪上。");
    const engine::Font& font = fonts->font(20);
    EXPECT_FLOAT_EQ(text.preferredHeight(),
                    static_cast<float>(font.preferredHeight(text.text(), 100)));
    EXPECT_GT(text.preferredHeight(), text.preferredHeight(1000));
    EXPECT_FLOAT_EQ(text.preferredHeight(0.5f),
                    static_cast<float>(font.preferredHeight(text.text(), 1)));
}

TEST_F(TextTest, OtherFontsGiveTheirOwnSizes) {
    auto fonts = std::make_shared<engine::FontLibrary>();
    auto measurer = std::make_shared<engine::ui::FontTextMeasurer>(fonts);
    eng.provide<engine::ui::TextMeasurer>(measurer);
    text.setFontSize(20);
    text.setText("It stood 300 metres tall, the tallest building of its day.");
    const float height = text.preferredHeight(), width = text.preferredWidth();
    // Bold letters, which are wider.
    auto bold = std::make_shared<engine::FontLibrary>(
        engine::FontSource{"", -1, "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"});
    measurer->setFonts(bold);
    EXPECT_FLOAT_EQ(text.preferredWidth(),
                    static_cast<float>(bold->font(20).preferredWidth(text.text())));
    EXPECT_FLOAT_EQ(text.preferredHeight(),
                    static_cast<float>(bold->font(20).preferredHeight(text.text(), 100)));
    EXPECT_NE(text.preferredWidth(), width);
    measurer->setFonts(fonts);
    EXPECT_FLOAT_EQ(text.preferredWidth(), width);
    EXPECT_FLOAT_EQ(text.preferredHeight(), height);
}

TEST_F(TextTest, PreferredHeightHoldsTheLinesAsTheScreenDrawsThem) {
    auto fonts = std::make_shared<engine::FontLibrary>();
    eng.provide<engine::ui::TextMeasurer>(std::make_shared<engine::ui::FontTextMeasurer>(fonts));
    text.setFontSize(27);
    text.setText(
        "埃菲尔铁塔矗立在法国巴黎，是为1889年的世界博览会建造的，以负责建造它的工程师"
        "埃菲尔的名字命名。It stood 300 metres tall, the tallest building of its day.");
    node.getComponent<engine::ui::RectTransform>()->setSizeDelta({356, 20});
    // Screens that scale the canvas: the font is drawn at its size in whole pixels, so lines
    // break at other places than at one pixel a unit.
    struct Case {
        engine::Vec2 screen;
        engine::Vec2 reference;
    };
    const Case cases[] = {{{800, 600}, {800, 600}},
                          {{1024, 768}, {1280, 720}},
                          {{800, 600}, {1280, 720}},
                          {{720, 1560}, {1280, 720}},
                          {{2560, 1440}, {1280, 720}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        eng.input().setScreenSize(c.screen);
        canvas->setReferenceResolution(c.reference);
        canvas->setMatchWidthOrHeight(0.5f);
        const float k = text.pixelsPerUnit();
        EXPECT_FLOAT_EQ(k, canvas->scaleFactor());
        const int px = static_cast<int>(std::lround(27 * k));
        const int width = static_cast<int>(std::floor(356 * k));
        EXPECT_NEAR(text.preferredHeight() * k,
                    static_cast<float>(fonts->font(px).preferredHeight(text.text(), width)), 0.01f);
    }
}

}  // namespace
