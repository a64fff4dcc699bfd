#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using engine::Node;
using engine::Vec2;
using engine::ui::Canvas;
using engine::ui::hitTest;
using engine::ui::Image;

namespace {

// A (0,0)-(100,100) with a child C at (60,60)-(80,80); B, a later sibling of A, at (50,50)-
// (150,150). Drawing order: A, C, B.
struct HitTestTest : UiFixture {
    Node& a = box("A", 0, 0, 100, 100);
    Node& c = box("C", a, 60, 60, 20, 20);
    Node& b = box("B", 50, 50, 100, 100);

    const char* at(Vec2 p) {
        Node* n = hitTest(eng, p);
        return n ? n->name().c_str() : "none";
    }
};

TEST_F(HitTestTest, LaterSiblingsAndChildrenAreOnTop) {
    EXPECT_STREQ(at({25, 25}), "A");
    EXPECT_STREQ(at({70, 70}), "B");  // B covers A's child too
    EXPECT_STREQ(at({140, 140}), "B");
    EXPECT_STREQ(at({200, 200}), "none");
    // Half-open rectangles: A's right edge belongs to what is beside it.
    EXPECT_STREQ(at({100, 10}), "none");
    b.setActive(false);
    EXPECT_STREQ(at({70, 70}), "C");
    EXPECT_EQ(hitTest({70, 70}), &c);  // the running engine's form
    const auto all = engine::ui::raycastAll(eng, {70, 70});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].node, &a);
    EXPECT_EQ(all[0].canvas, canvas);
}

TEST_F(HitTestTest, HiddenDisabledInactiveAndNonTargetGraphicsAreIgnored) {
    struct Case {
        const char* what;
        void (*hide)(Node&);
        void (*show)(Node&);
    };
    const Case cases[] = {
        {"inactive", [](Node& n) { n.setActive(false); }, [](Node& n) { n.setActive(true); }},
        {"invisible", [](Node& n) { n.getComponent<Image>()->setVisible(false); },
         [](Node& n) { n.getComponent<Image>()->setVisible(true); }},
        {"disabled", [](Node& n) { n.getComponent<Image>()->setEnabled(false); },
         [](Node& n) { n.getComponent<Image>()->setEnabled(true); }},
        {"no raycast", [](Node& n) { n.getComponent<Image>()->setRaycastTarget(false); },
         [](Node& n) { n.getComponent<Image>()->setRaycastTarget(true); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.hide(b);
        EXPECT_STREQ(at({70, 70}), "C");
        EXPECT_STREQ(at({140, 140}), "none");
        k.show(b);
        EXPECT_STREQ(at({70, 70}), "B");
    }
    // A graphic that is not a target lets its children be hit; an inactive parent hides them.
    a.getComponent<Image>()->setRaycastTarget(false);
    b.setActive(false);
    EXPECT_STREQ(at({25, 25}), "none");
    EXPECT_STREQ(at({70, 70}), "C");
    a.setActive(false);
    EXPECT_STREQ(at({70, 70}), "none");
}

TEST_F(HitTestTest, HigherCanvasSortOrderWinsThenSceneOrder) {
    Node& overlayRoot = eng.createNode("Overlay");
    auto& overlay = overlayRoot.addComponent<Canvas>();
    overlay.setReferenceResolution({800, 600});
    box("O", overlayRoot, 0, 0, 30, 30);
    EXPECT_STREQ(at({10, 10}), "O");  // same order, later in the scene
    overlay.setSortOrder(-1);
    EXPECT_STREQ(at({10, 10}), "A");
    // A canvas nested in a tree is hit in its own order, not its parent's.
    Node& nested = a.createChild("Nested");
    nested.addComponent<Canvas>().setSortOrder(-2);
    box("N", nested, 0, 0, 800, 600);
    EXPECT_STREQ(at({10, 10}), "A");
    EXPECT_STREQ(at({700, 500}), "N");
    overlayRoot.getComponent<Canvas>()->setEnabled(false);
    nested.getComponent<Canvas>()->setSortOrder(5);
    EXPECT_STREQ(at({10, 10}), "N");
}

TEST_F(HitTestTest, RectMaskClipsDescendants) {
    Node& view = box("View", 300, 300, 100, 100);
    view.addComponent<engine::ui::RectMask>();
    box("Item", view, 0, -50, 100, 200);  // sticks out below and above the view
    EXPECT_STREQ(at({350, 350}), "Item");
    EXPECT_STREQ(at({350, 280}), "none");
    EXPECT_STREQ(at({350, 420}), "none");
}

TEST_F(HitTestTest, TextIsATargetByDefault) {
    Node& label = b.createChild("Label");
    label.addComponent<engine::ui::RectTransform>().setAnchors({0, 0}, {1, 1});
    label.getComponent<engine::ui::RectTransform>()->setSizeDelta({0, 0});
    label.addComponent<engine::ui::Text>();
    EXPECT_STREQ(at({100, 100}), "Label");
}

}  // namespace
