#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/PortraitRect.h"
#include "engine/ui/Rect.h"

using engine::Vec2;
using engine::ui::CanvasScaleMode;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.min.x, x, 1e-3f);
    EXPECT_NEAR(r.min.y, y, 1e-3f);
    EXPECT_NEAR(r.width(), w, 1e-3f);
    EXPECT_NEAR(r.height(), h, 1e-3f);
}

struct LayoutTest : UiFixture {
    RectTransform& place(engine::Node& parent, const char* name, Vec2 aMin, Vec2 aMax, Vec2 pivot,
                         Vec2 pos, Vec2 sizeDelta) {
        auto& rt = parent.createChild(name).addComponent<RectTransform>();
        rt.setAnchors(aMin, aMax);
        rt.setPivot(pivot);
        rt.setAnchoredPosition(pos);
        rt.setSizeDelta(sizeDelta);
        return rt;
    }
};

TEST_F(LayoutTest, AnchorsAndPivotsFollowTheScreenAtTwoSizes) {
    // Pinned to the top-right corner, 10 units in.
    auto& corner = place(*root, "corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    // Stretched with a 10-unit margin.
    auto& panel = place(*root, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    // Pivot at its lower-left, 5 units right of and above the panel's centre.
    auto& dot = place(panel.node(), "dot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {5, 5}, {10, 10});
    // The right half of the panel, scaled to half its height about its centre.
    auto& half = place(panel.node(), "half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    half.node().transform().setLocalScale({1, 0.5f, 1});

    struct Case {
        Vec2 screen;
        float scale;
    };
    for (const Case& c : {Case{{800, 600}, 1}, Case{{1600, 1200}, 2}}) {
        SCOPED_TRACE(c.scale);
        eng.input().setScreenSize(c.screen);
        const float s = c.scale;
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
        expectRect(corner.screenRect(), 690 * s, 540 * s, 100 * s, 50 * s);
        expectRect(corner.canvasRect(), 690, 540, 100, 50);
        expectRect(panel.screenRect(), 10 * s, 10 * s, 780 * s, 580 * s);
        expectRect(dot.screenRect(), 405 * s, 305 * s, 10 * s, 10 * s);
        expectRect(half.screenRect(), 400 * s, 155 * s, 390 * s, 290 * s);
        // Own space: pivot at the origin, before the node's scale.
        expectRect(half.rect(), -195, -290, 390, 580);
        const Vec2 local = dot.screenToLocal(Vec2{407, 306} * s);
        EXPECT_NEAR(local.x, 2, 1e-3f);
        EXPECT_NEAR(local.y, 1, 1e-3f);
    }
}

TEST_F(LayoutTest, ScaleWithScreenSizeBlendsWidthAndHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1600, 600}, 0, 2},    {{1600, 600}, 1, 1},   {{1600, 600}, 0.5f, 1.41421f},
        {{1600, 300}, 0.5f, 1}, {{400, 600}, 0, 0.5f}, {{0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        eng.input().setScreenSize(c.screen);
        canvas->setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    }
    canvas->setScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas->setConstantScale(3);
    eng.input().setScreenSize({900, 600});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3);
    EXPECT_FLOAT_EQ(canvas->size().x, 300);
    const Vec2 c = canvas->screenToCanvas({0, 0});
    EXPECT_FLOAT_EQ(c.x, -150);
    EXPECT_FLOAT_EQ(c.y, -100);
}

TEST_F(LayoutTest, SetHeightKeepsAnchorsAndWidth) {
    auto& panel = place(*root, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    // Stretched across, fixed height at the top: the shape of a scrolled text.
    auto& text = place(panel.node(), "text", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 30});
    text.setHeight(500);
    expectRect(text.rect(), -370, -500, 740, 500);
    EXPECT_FLOAT_EQ(text.sizeDelta().y, 500);
    panel.setHeight(100);  // a stretched rectangle: sizeDelta absorbs the parent's size
    EXPECT_FLOAT_EQ(panel.size().y, 100);
    EXPECT_FLOAT_EQ(panel.sizeDelta().y, -500);
    text.setWidth(200);
    EXPECT_FLOAT_EQ(text.size().x, 200);
    EXPECT_FLOAT_EQ(text.size().y, 500);
}

TEST_F(LayoutTest, NodesWithoutRectangleShareTheirParentsAndRectanglesOutsideACanvasUseTheScreen) {
    auto& panel =
        place(*root, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    engine::Node& group = panel.node().createChild("group");
    auto& inner = place(group, "inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    expectRect(inner.screenRect(), 300, 250, 200, 100);

    eng.input().setScreenSize({1000, 500});
    auto& loose = place(eng.createNode("loose"), "r", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50});
    expectRect(loose.screenRect(), 950, 0, 50, 50);
    EXPECT_EQ(loose.canvas(), nullptr);
}

TEST_F(LayoutTest, APortraitRectHoldsWhileTheScreenIsTallerThanWide) {
    // A side card (right edge, 300 wide) that goes across the bottom on a tall screen; its
    // height is its own and stays.
    auto& card = place(*root, "card", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {300, 200});
    auto& portrait = card.node().addComponent<engine::ui::PortraitRect>();
    portrait.setAnchorMin({0, 0});
    portrait.setAnchorMax({1, 0});
    portrait.setPivot({0.5f, 0});
    portrait.setAnchoredPosition({0, 10});
    portrait.setSizeDelta({-20, 200});
    // One that is only enabled once the screen is tall.
    auto& late = place(*root, "late", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    late.node().setActive(false);
    late.node().addComponent<engine::ui::PortraitRect>().setAnchoredPosition({20, 30});

    struct Case {
        Vec2 screen;
        float x, y, w, h;
    };
    const Case cases[] = {
        {{800, 600}, 490, 200, 300, 200},
        {{600, 800}, 10, 10, 580, 200},
        {{800, 800}, 490, 300, 300, 200},  // square is not tall
        {{600, 800}, 10, 10, 580, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        eng.input().setScreenSize(c.screen);
        canvas->setReferenceResolution(c.screen);
        eng.step();
        expectRect(card.screenRect(), c.x, c.y, c.w, c.h);
    }
    late.node().setActive(true);
    expectRect(late.screenRect(), 20, 30, 50, 50);
    eng.input().setScreenSize({800, 600});
    canvas->setReferenceResolution({800, 600});
    eng.step();
    expectRect(late.screenRect(), 0, 0, 50, 50);
    expectRect(card.screenRect(), 490, 200, 300, 200);
    EXPECT_FALSE(portrait.applied());
}

}  // namespace
