#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/platform/FingerMapper.h"

using engine::FingerMapper;
using engine::TouchPhase;
using engine::Vec2;

namespace {

struct FingerMapperTest : ::testing::Test {
    engine::Input input;
    FingerMapper fingers{input};

    FingerMapperTest() { fingers.setWindowSize({1000, 600}); }

    const engine::Touch& touch(int id) {
        const engine::Touch* t = input.touch(id);
        EXPECT_NE(t, nullptr) << "no finger " << id;
        static const engine::Touch none{};
        return t ? *t : none;
    }
};

TEST_F(FingerMapperTest, TheMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    fingers.mouseMove({10, 10});  // not pressed: nothing
    input.beginFrame();
    EXPECT_TRUE(input.touches().empty());

    fingers.mouseDown({100, 50});
    input.beginFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(touch(0).position, (Vec2{100, 550}));

    fingers.mouseMove({130, 90});
    input.beginFrame();
    EXPECT_EQ(touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(touch(0).delta, (Vec2{30, -40}));

    fingers.mouseUp({130, 90});
    input.beginFrame();
    EXPECT_EQ(touch(0).phase, TouchPhase::Ended);
    input.beginFrame();
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(FingerMapperTest, TheMirrorAddsASecondFingerAboutTheCentreSoThatDraggingPinches) {
    // Mirror on before the press: both fingers go down together.
    fingers.setMirror(true);
    fingers.mouseDown({600, 300});
    input.beginFrame();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(touch(1).phase, TouchPhase::Began);
    EXPECT_EQ(touch(1).position, (Vec2{400, 300}));
    const float before = (touch(0).position - touch(1).position).length();

    fingers.mouseMove({700, 200});
    input.beginFrame();
    EXPECT_EQ(touch(1).position, (Vec2{300, 200}));
    EXPECT_GT((touch(0).position - touch(1).position).length(), before);

    // Letting go of Ctrl lifts the second finger only; pressing it again puts it back.
    fingers.setMirror(false);
    input.beginFrame();
    EXPECT_EQ(touch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(touch(0).phase, TouchPhase::Stationary);
    input.beginFrame();
    EXPECT_EQ(input.touches().size(), 1u);
    fingers.setMirror(true);
    input.beginFrame();
    EXPECT_EQ(touch(1).phase, TouchPhase::Began);

    fingers.mouseUp({700, 200});
    input.beginFrame();
    EXPECT_EQ(touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(touch(1).phase, TouchPhase::Ended);
}

TEST_F(FingerMapperTest, TouchFingersTakeTheLowestFreeIdsAndCancelTogether) {
    fingers.touchDown(9001, {100, 100});
    fingers.touchDown(42, {200, 100});
    input.beginFrame();
    EXPECT_EQ(touch(0).position, (Vec2{100, 500}));
    EXPECT_EQ(touch(1).position, (Vec2{200, 500}));

    fingers.touchUp(9001, {100, 100});
    fingers.touchMove(42, {250, 150});
    input.beginFrame();
    EXPECT_EQ(touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(touch(1).position, (Vec2{250, 450}));

    fingers.touchDown(7, {300, 300});  // id 0 is free again
    input.beginFrame();
    EXPECT_EQ(touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(touch(0).position, (Vec2{300, 300}));

    fingers.cancelAll();
    input.beginFrame();
    EXPECT_EQ(touch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(touch(1).phase, TouchPhase::Canceled);
    fingers.touchMove(42, {1, 1});  // gone
    input.beginFrame();
    EXPECT_TRUE(input.touches().empty());
}

}  // namespace
