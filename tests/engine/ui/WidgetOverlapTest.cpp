#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetOverlap.h"

namespace {

struct WidgetOverlapTest : UiFixture {
    std::vector<std::string> pairs() {
        std::vector<std::string> out;
        for (const auto& o : engine::ui::overlappingWidgets(eng))
            out.push_back(o.first->name() + "+" + o.second->name());
        return out;
    }
};

TEST_F(WidgetOverlapTest, OnlyShownWidgetsOverlappingWithoutOneHoldingTheOtherCount) {
    // A card holding a title and a button; a badge over the card's corner; a button beside the
    // card that touches it edge to edge; a caption under the title whose rectangle runs into it.
    engine::Node& card = box("card", 100, 100, 400, 300);
    box("title", card, 20, 240, 340, 40);
    box("button", card, 20, 20, 160, 60);
    box("badge", 470, 370, 60, 60);
    box("beside", 500, 100, 100, 60);
    engine::Node& caption = box("caption", card, 20, 210, 360, 40, false);
    caption.addComponent<engine::ui::Text>().setText("under the title");
    // Not shown: a hidden box, a transparent one, an empty text and a box without a graphic,
    // all over the button.
    box("hidden", card, 10, 10, 100, 100).setActive(false);
    box("clear", card, 10, 10, 100, 100).getComponent<engine::ui::Image>()->setColor({0, 0, 0, 0});
    box("empty", card, 10, 10, 100, 100, false).addComponent<engine::ui::Text>();
    box("bare", card, 10, 10, 100, 100, false);

    auto found = pairs();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"card+badge", "title+caption"}));
}

TEST_F(WidgetOverlapTest, OneWidgetShowsWhereTheListHasIt) {
    engine::Node& card = box("card", 100, 100, 400, 300);
    engine::Node& title = box("title", card, 20, 240, 340, 40);
    engine::Node& hidden = box("hidden", card, 10, 10, 100, 100);
    hidden.setActive(false);
    engine::Node& clear = box("clear", card, 10, 10, 100, 100);
    clear.getComponent<engine::ui::Image>()->setColor({0, 0, 0, 0});
    engine::Node& bare = box("bare", card, 10, 10, 100, 100, false);
    engine::Node& flat = box("flat", card, 10, 10, 100, 0);
    const auto listed = engine::ui::shownWidgets(eng);
    ASSERT_EQ(listed.size(), 2u);
    for (const auto& w : listed) {
        const auto one = engine::ui::shownRect(*w.node);
        ASSERT_TRUE(one) << w.node->name();
        EXPECT_EQ(one->min, w.screen.min) << w.node->name();
        EXPECT_EQ(one->size, w.screen.size) << w.node->name();
    }
    EXPECT_TRUE(engine::ui::shownRect(title));
    for (engine::Node* n : {&hidden, &clear, &bare, &flat})
        EXPECT_FALSE(engine::ui::shownRect(*n)) << n->name();
    card.setActive(false);
    EXPECT_FALSE(engine::ui::shownRect(title));
}

TEST_F(WidgetOverlapTest, RectMasksCutWhatTheyHold) {
    // A scrolled list whose content runs below the viewport, over a button under it.
    engine::Node& view = box("view", 100, 200, 300, 200);
    view.addComponent<engine::ui::RectMask>();
    box("content", view, 0, -300, 300, 500);
    box("below", 100, 100, 300, 80);
    box("gone", view, 0, -300, 300, 100);  // scrolled out of sight

    EXPECT_TRUE(pairs().empty());
    const auto shown = engine::ui::shownWidgets(eng);
    const auto content = std::find_if(shown.begin(), shown.end(),
                                      [](const auto& w) { return w.node->name() == "content"; });
    ASSERT_NE(content, shown.end());
    EXPECT_FLOAT_EQ(content->screen.min.y, 200);
    EXPECT_FLOAT_EQ(content->screen.height(), 200);
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(),
                             [](const auto& w) { return w.node->name() == "gone"; }));
}

TEST_F(WidgetOverlapTest, AScreenWideBackdropPutsWhatIsBelowItBehind) {
    box("button", 100, 100, 200, 80);
    box("backdrop", 0, 0, 800, 600);
    engine::Node& dialog = box("dialog", 50, 50, 400, 300);
    box("close", dialog, 370, 270, 60, 60);  // over the dialog's corner
    box("ok", 150, 60, 200, 80);             // over the dialog's edge, not its child

    auto found = pairs();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"dialog+close"}));
}

}  // namespace
