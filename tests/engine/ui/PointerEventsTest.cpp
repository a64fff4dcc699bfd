#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using engine::Node;
using engine::TouchPhase;
using engine::Vec2;
using engine::ui::PointerEvent;
using Lines = std::vector<std::string>;

namespace {

std::string pos(Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// Writes every pointer event it receives as "<tag>.<event>[details]".
class Probe : public engine::Component,
              public engine::ui::PointerDownHandler,
              public engine::ui::PointerUpHandler,
              public engine::ui::PointerClickHandler {
  public:
    Probe(Lines& lines, std::string tag) : lines_(lines), tag_(std::move(tag)) {}
    void onPointerDown(const PointerEvent& e) override {
        lines_.push_back(tag_ + ".down " + pos(e.position));
        if (throwOnDown)
            throw std::runtime_error("boom");
    }
    void onPointerUp(const PointerEvent& e) override {
        lines_.push_back(tag_ + ".up " + (e.inside ? "inside" : "outside") +
                         (e.canceled ? " canceled" : ""));
    }
    void onPointerClick(const PointerEvent&) override { lines_.push_back(tag_ + ".click"); }
    bool throwOnDown = false;

  private:
    Lines& lines_;
    std::string tag_;
};

class DragProbe : public engine::Component, public engine::ui::DragHandler {
  public:
    DragProbe(Lines& lines, std::string tag) : lines_(lines), tag_(std::move(tag)) {}
    void onBeginDrag(const PointerEvent& e) override {
        lines_.push_back(tag_ + ".begin " + pos(e.position));
    }
    void onDrag(const PointerEvent& e) override {
        lines_.push_back(tag_ + ".drag " + pos(e.delta));
    }
    void onEndDrag(const PointerEvent& e) override {
        lines_.push_back(tag_ + ".end " + pos(e.position));
    }

  private:
    Lines& lines_;
    std::string tag_;
};

struct PointerEventsTest : UiFixture {
    Lines lines;
    Node& a = box("A", 0, 0, 100, 100);
    Node& b = box("B", 200, 0, 100, 100);
    PointerEventsTest() {
        a.addComponent<Probe>(lines, "a");
        b.addComponent<Probe>(lines, "b");
    }
};

TEST_F(PointerEventsTest, TapIsDownUpAndClickOnTheSameWidget) {
    tap({50, 50});
    EXPECT_EQ(lines, (Lines{"a.down 50,50", "a.up inside", "a.click"}));
}

TEST_F(PointerEventsTest, ReleaseGoesToThePressedWidgetEvenOutsideIt) {
    press({50, 50});
    EXPECT_EQ(ui->pressedNode(0), &a);
    moveTo({250, 50});  // over B now
    release({250, 50});
    EXPECT_EQ(lines, (Lines{"a.down 50,50", "a.up outside"}));  // no click, nothing for B
    EXPECT_EQ(ui->pressedNode(0), nullptr);
    lines.clear();
    // Leaving and coming back before the release is a click again.
    press({50, 50});
    moveTo({500, 500});
    release({60, 60});
    EXPECT_EQ(lines, (Lines{"a.down 50,50", "a.up inside", "a.click"}));
}

TEST_F(PointerEventsTest, PressesInsideOneFrameAndOnEmptySpace) {
    // Down and up queued before the same frame still make a whole tap.
    eng.input().queueTouch(0, TouchPhase::Began, {20, 20});
    eng.input().queueTouch(0, TouchPhase::Ended, {20, 20});
    eng.step();
    EXPECT_EQ(lines, (Lines{"a.down 20,20", "a.up inside", "a.click"}));
    lines.clear();
    // Down on nothing, released on A: nobody hears of it.
    press({500, 500});
    release({50, 50});
    EXPECT_TRUE(lines.empty());
    // A cancelled finger releases outside and does not click.
    press({50, 50});
    eng.input().queueTouch(0, TouchPhase::Canceled, {50, 50});
    eng.step();
    EXPECT_EQ(lines, (Lines{"a.down 50,50", "a.up outside canceled"}));
}

TEST_F(PointerEventsTest, FingersArePairedByIdentity) {
    press({50, 50}, 1);
    press({250, 50}, 2);
    release({250, 50}, 1);  // finger 1 lifts over B
    release({50, 50}, 2);   // finger 2 lifts over A
    EXPECT_EQ(lines, (Lines{"a.down 50,50", "b.down 250,50", "a.up outside", "b.up outside"}));
}

TEST_F(PointerEventsTest, HandlerIsFoundOnTheNearestAncestor) {
    // A caption over the button takes the hit; the button gets the press.
    Node& label = box("Label", a, 10, 10, 80, 80, false);
    label.addComponent<engine::ui::Text>();
    Node& deep = box("Deep", label, 0, 0, 10, 10);
    tap({15, 15});
    EXPECT_EQ(lines, (Lines{"a.down 15,15", "a.up inside", "a.click"}));
    EXPECT_EQ(engine::ui::hitTest(eng, {15, 15}), &deep);
    // A handler that is disabled is skipped over.
    lines.clear();
    deep.addComponent<Probe>(lines, "deep").setEnabled(false);
    tap({15, 15});
    EXPECT_EQ(lines.front(), "a.down 15,15");
}

TEST_F(PointerEventsTest, ThrowingHandlerIsLoggedAndThePressGoesOn) {
    engine::ScopedLogCapture log;
    a.getComponent<Probe>()->throwOnDown = true;
    tap({50, 50});
    EXPECT_EQ(lines, (Lines{"a.down 50,50", "a.up inside", "a.click"}));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.entries()[0].text.ends_with("on \"A\" failed in onPointerDown: boom"))
        << log.entries()[0].text;
}

TEST_F(PointerEventsTest, DestroyingThePressedWidgetDropsItsRelease) {
    press({50, 50});
    a.destroy();
    eng.step();
    release({50, 50});
    EXPECT_EQ(lines, (Lines{"a.down 50,50"}));
}

TEST_F(PointerEventsTest, DragPastTheThresholdTakesThePressOver) {
    // A scroll area behind a button: a short wobble stays a tap, a real drag scrolls.
    Node& area = box("Area", 400, 0, 300, 300);
    area.addComponent<DragProbe>(lines, "area");
    Node& button = box("Button", area, 0, 0, 100, 100);
    button.addComponent<Probe>(lines, "btn");

    press({450, 50});
    moveTo({455, 50});
    release({455, 50});
    EXPECT_EQ(lines, (Lines{"btn.down 450,50", "btn.up inside", "btn.click"}));

    lines.clear();
    press({450, 50});
    moveTo({455, 50});
    moveTo({470, 50});
    moveTo({470, 80});
    release({470, 90});
    EXPECT_EQ(lines,
              (Lines{"btn.down 450,50", "btn.up outside canceled", "area.begin 470,50",
                     "area.drag 15,0", "area.drag 0,30", "area.drag 0,10", "area.end 470,90"}));
}

TEST_F(PointerEventsTest, DragOnThePressedWidgetKeepsItsRelease) {
    a.addComponent<DragProbe>(lines, "drag");
    press({10, 10});
    moveTo({40, 10});
    release({40, 10});
    EXPECT_EQ(lines, (Lines{"a.down 10,10", "drag.begin 40,10", "drag.drag 30,0", "a.up inside",
                            "drag.end 40,10"}));
}

TEST_F(PointerEventsTest, ScrollViewPansItsContentWhileEnabled) {
    Node& view = box("View", 400, 100, 200, 200);
    auto& scroll = view.addComponent<engine::ui::ScrollView>();
    Node& content = box("Content", view, 0, -400, 200, 600);  // top aligned, 400 below
    auto* rt = content.getComponent<engine::ui::RectTransform>();
    scroll.setContent(rt);
    scroll.setHorizontal(false);

    press({500, 150});
    moveTo({510, 200});  // 50 up, 10 sideways
    moveTo({510, 300});
    release({510, 300});
    EXPECT_EQ(scroll.contentOffset(), (Vec2{0, -250}));  // the 50 before the threshold count

    scroll.setEnabled(false);
    press({500, 150});
    moveTo({500, 250});
    release({500, 250});
    EXPECT_EQ(scroll.contentOffset(), (Vec2{0, -250}));

    // Clamped: the content cannot leave the viewport's edges.
    scroll.setEnabled(true);
    scroll.scrollByScreen({0, 1000});
    EXPECT_EQ(scroll.contentOffset(), (Vec2{0, 0}));
    scroll.scrollByScreen({0, -1000});
    EXPECT_EQ(scroll.contentOffset(), (Vec2{0, -400}));

    // The wheel scrolls the view the mouse is over: a notch towards the user shows more below.
    eng.input().setPointerPosition(Vec2{500, 150});
    eng.input().queueWheel(-0.1f);
    eng.step();
    EXPECT_EQ(scroll.contentOffset(), (Vec2{0, -340}));
    eng.input().setPointerPosition(Vec2{100, 150});  // beside the view
    eng.input().queueWheel(-0.1f);
    eng.step();
    EXPECT_EQ(scroll.contentOffset(), (Vec2{0, -340}));
}

}  // namespace
