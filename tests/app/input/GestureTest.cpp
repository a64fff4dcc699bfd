#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ShellFixture.h"
#include "app/input/FingerTouch.h"
#include "app/input/HandControl.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

using namespace globelens;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// An object under a parent turned a quarter about z, so the parent's axes are not the world's.
struct Finger : ShellFixture {
    engine::Node* object = nullptr;
    void SetUp() override {
        ShellFixture::SetUp();
        auto& parent = eng->createNode("Holder");
        parent.transform().setLocalEulerAngles({0, 0, 90});
        object = &eng->createNode("Globe", &parent);
        object->addComponent<FingerTouch>();
        eng->step();
    }
    void touch(int id, TouchPhase phase, Vec2 at) { eng->input().queueTouch(id, phase, at); }
};

TEST_F(Finger, OneFingerTurnsAboutTheParentsAxesByTheLargerMovement) {
    struct Case {
        Vec2 move;
        Vec3 axis;  // in the parent's frame: up (0, 1, 0) or right (1, 0, 0)
        float degrees;
    } cases[] = {
        {{10, 4}, {0, 1, 0}, -2.5f},   // right and a little up: about the negative up axis
        {{4, 4}, {1, 0, 0}, 1.0f},     // equal: the vertical rule
        {{-2, -8}, {1, 0, 0}, -2.0f},  // down
    };
    for (const Case& c : cases) {
        object->transform().setLocalRotation({});
        touch(0, TouchPhase::Began, {300, 300});
        eng->step();
        touch(0, TouchPhase::Moved, Vec2{300, 300} + c.move);
        eng->step();
        touch(0, TouchPhase::Ended, Vec2{300, 300} + c.move);
        eng->step();
        const engine::Transform& parent = object->parent()->transform();
        const Vec3 worldAxis = c.axis.x != 0 ? parent.right() : parent.up();
        const engine::Quat want =
            engine::Quat::fromEuler(worldAxis * c.degrees) * parent.rotation();
        for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 0, 1}})
            expectNear(object->transform().rotation() * v, want * v, "turned");
    }
}

TEST_F(Finger, APinchScalesOnlyWhenEveryAxisStaysWithinTheBounds) {
    struct Case {
        Vec3 from;
        float spread;
        Vec3 want;
    } cases[] = {
        {{1, 1, 1}, 50, {1.5f, 1.5f, 1.5f}},
        {{2.9f, 2.9f, 2.9f}, 50, {2.9f, 2.9f, 2.9f}},  // past the upper bound: refused
        {{2.9f, 2.9f, 2.9f}, 5, {2.95f, 2.95f, 2.95f}},
        {{1, 2.8f, 1}, 50, {1, 2.8f, 1}},  // one axis blocks the whole step
        {{0.5f, 0.5f, 0.5f}, -30, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        object->transform().setLocalScale(c.from);
        touch(0, TouchPhase::Began, {500, 300});
        touch(1, TouchPhase::Began, {600, 300});
        eng->step();
        touch(1, TouchPhase::Moved, {600 + c.spread, 300});
        eng->step();
        expectNear(object->transform().localScale(), c.want, "scaled");
        touch(0, TouchPhase::Ended, {500, 300});
        touch(1, TouchPhase::Ended, {600 + c.spread, 300});
        eng->step();
    }
}

// A picture viewer on a canvas 800 units wide (one unit a pixel), in a scroll view.
struct Viewer : ShellFixture {
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::ScrollView* scroll = nullptr;
    engine::Node* picture = nullptr;
    HandControl* hand = nullptr;

    void SetUp() override {
        ShellFixture::SetUp();
        eng->input().setScreenSize({800, 600});
        auto& root = eng->createNode("UIRoot");
        root.addComponent<engine::ui::RectTransform>();
        canvas = &root.addComponent<engine::ui::Canvas>();
        canvas->setScaleMode(engine::ui::CanvasScaleMode::ConstantPixelSize);
        auto& view = eng->createNode("PhotoScroll", &root);
        view.addComponent<engine::ui::RectTransform>();
        scroll = &view.addComponent<engine::ui::ScrollView>();
        picture = &eng->createNode("PhotoImage", &view);
        picture->addComponent<engine::ui::RectTransform>().setSizeDelta({1, 1});
        picture->addComponent<engine::ui::RawImage>();
        hand = &picture->addComponent<HandControl>();
        hand->canvas = canvas;
        eng->step();
        hand->SetTexture(std::make_shared<engine::Picture>(1000, 500));
    }
    Vec3 scale() const { return picture->transform().localScale(); }
    Vec2 offset() const {
        return picture->getComponent<engine::ui::RectTransform>()->anchoredPosition();
    }
    void tap(Vec2 at) {
        engine::ui::PointerEvent e;
        e.position = at;
        hand->onPointerClick(e);
    }
    void fingers(TouchPhase phase, Vec2 a, Vec2 b) {
        eng->input().queueTouch(0, phase, a);
        eng->input().queueTouch(1, phase, b);
        eng->run(2);  // at least one physics step
    }
};

TEST_F(Viewer, APictureGetsEightyPercentOfTheCanvasWidthKeepingItsShape) {
    EXPECT_FLOAT_EQ(hand->NormalX, 640);
    EXPECT_FLOAT_EQ(hand->NormalY, 320);
    expectNear(scale(), {640, 320, 0}, "normal");
    EXPECT_EQ(hand->scroll.get(), scroll);
}

// On the 800x600 canvas with a 28-unit frame margin, the frame at the normal size keeps
// Clearance free above and below; the zoom's bounds follow the normal size.
TEST_F(Viewer, ThePictureAndItsFrameFitTheHeightTheButtonsLeave) {
    struct Case {
        int width, height;
        float clearance;
        Vec2 normal;
    } cases[] = {
        {1000, 500, 100, {640, 320}},       // fits under the width rule
        {1280, 720, 100, {611.556f, 344}},  // a wide screen: 600 - 2 * (100 + 28) high
        {720, 1560, 100, {158.769f, 344}},
        {1000, 1000, 300, {640, 640}},  // no room left: the width rule stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        hand->Clearance = c.clearance;
        hand->SetTexture(std::make_shared<engine::Picture>(c.width, c.height));
        EXPECT_NEAR(hand->NormalX, c.normal.x, 1e-2);
        EXPECT_NEAR(hand->NormalY, c.normal.y, 1e-2);
        picture->transform().setLocalScale({1, 1, 0});  // below the normal size
        eng->run(2);
        const Vec3 normal{hand->NormalX, hand->NormalY, 0};
        expectNear(scale(), normal, "back to normal");
        for (int i = 0; i < 200; ++i) {
            eng->input().queueWheel(1.0f);
            eng->step();
        }
        EXPECT_NEAR(scale().x, 16 * normal.x, 1e-2);
        EXPECT_NEAR(scale().y, 16 * normal.y, 1e-2);
    }
}

TEST_F(Viewer, ASecondTapWithinTheIntervalBringsThePointToThePivotAtTwiceTheSize) {
    struct Case {
        int frames;  // between the taps, at 60 a second
        Vec3 scale;
        Vec2 offset;
    } cases[] = {
        {12, {1280, 640, 0}, {-200, -100}},  // 0.2 s; the point is (100, 50) from the pivot
        {24, {640, 320, 0}, {0, 0}},         // 0.4 s: two single taps
    };
    for (const Case& c : cases) {
        hand->SetTexture(std::make_shared<engine::Picture>(1000, 500));
        picture->getComponent<engine::ui::RectTransform>()->setAnchoredPosition({0, 0});
        eng->run(30);
        tap({500, 350});
        eng->run(c.frames);
        tap({500, 350});
        expectNear(scale(), c.scale, "scale");
        EXPECT_NEAR(offset().x, c.offset.x, 1e-3);
        EXPECT_NEAR(offset().y, c.offset.y, 1e-3);
    }
}

TEST_F(Viewer, APinchZoomsStopsPanningAndIgnoresTaps) {
    fingers(TouchPhase::Began, {300, 300}, {400, 300});
    EXPECT_TRUE(hand->doublecheck);
    EXPECT_FALSE(scroll->enabled());
    fingers(TouchPhase::Moved, {300, 300}, {430, 300});  // 30 pixels wider
    expectNear(scale(), {704, 352, 0}, "spread");
    tap({500, 350});
    EXPECT_EQ(hand->clicknum, 0u);
    fingers(TouchPhase::Ended, {300, 300}, {430, 300});
    eng->run(2);
    EXPECT_FALSE(hand->doublecheck);
    EXPECT_TRUE(scroll->enabled());
    tap({500, 350});
    EXPECT_EQ(hand->clicknum, 1u);  // counting starts again
}

TEST_F(Viewer, TheWheelZoomsAndNothingGrowsPastSixteenTimesTheNormalSize) {
    eng->input().queueWheel(0.2f);
    eng->run(2);  // one frame's wheel, seen by each physics step of that frame
    EXPECT_GT(scale().x, 640.0f);
    EXPECT_NEAR(scale().x / scale().y, 2.0f, 1e-3);
    for (int i = 0; i < 200; ++i) {
        eng->input().queueWheel(1.0f);
        eng->step();
    }
    for (int i = 0; i < 10; ++i) {
        tap({500, 350});
        tap({500, 350});
        eng->run(30);
    }
    EXPECT_NEAR(scale().x, 16 * 640, 1e-2);
    EXPECT_NEAR(scale().y, 16 * 320, 1e-2);
    EXPECT_TRUE(std::isfinite(offset().x) && std::isfinite(offset().y));
}

// The frame drawn behind the picture: as large as the picture shows plus its margin, wherever
// the picture is zoomed or panned to, and shown only with it.
TEST_F(Viewer, TheFrameFollowsThePictureAndHidesWithIt) {
    auto& frameNode = eng->createNode("PhotoFrame", picture->parent());
    auto& frame = frameNode.addComponent<engine::ui::RectTransform>();
    hand->Frame = &frame;
    hand->FrameMargin = 20;
    const auto screen = [](engine::Node& n) {
        return n.getComponent<engine::ui::RectTransform>()->screenRect();
    };
    const auto expectFramed = [&](const char* what) {
        SCOPED_TRACE(what);
        const engine::ui::Rect p = screen(*picture), f = screen(frameNode);
        // The picture's unit rectangle is drawn at its node's scale, about its pivot.
        const Vec2 shown{scale().x, scale().y};
        EXPECT_NEAR(f.width(), shown.x + 40, 1e-2);
        EXPECT_NEAR(f.height(), shown.y + 40, 1e-2);
        EXPECT_NEAR(f.center().x, p.center().x, 1e-2);
        EXPECT_NEAR(f.center().y, p.center().y, 1e-2);
    };
    eng->step();
    expectFramed("normal");
    eng->input().queueWheel(0.4f);
    eng->run(2);
    expectFramed("zoomed");
    picture->getComponent<engine::ui::RectTransform>()->setAnchoredPosition({-120, 45});
    eng->step();
    expectFramed("panned");
    picture->setActive(false);
    EXPECT_FALSE(frameNode.activeSelf());
    // A new shot while hidden: the frame fits it as it appears, not a frame later.
    hand->SetTexture(std::make_shared<engine::Picture>(400, 600));
    picture->setActive(true);
    EXPECT_TRUE(frameNode.activeSelf());
    expectFramed("shown again with another picture");
}

}  // namespace
