#include <gtest/gtest.h>

#include <cmath>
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
