#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/Log.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/ColliderPointerHandler.h"
#include "engine/scene3d/PointerSystem.h"
#include "engine/scene3d/SphereCollider.h"

using engine::TouchPhase;
using engine::Vec2;
using Lines = std::vector<std::string>;

namespace {

// Writes "<tag> press|drag dx,dy|release" lines.
class Probe : public engine::Component, public engine::ColliderPointerHandler {
  public:
    Probe(Lines& lines, std::string tag) : lines_(lines), tag_(std::move(tag)) {}
    void onPress(const engine::PointerEvent& e) override {
        lines_.push_back(tag_ + " press " + e.hit.node->name());
    }
    void onDrag(const engine::PointerEvent& e) override {
        lines_.push_back(tag_ + " drag " + std::to_string(static_cast<int>(e.delta.x)) + "," +
                         std::to_string(static_cast<int>(e.delta.y)));
    }
    void onRelease(const engine::PointerEvent&) override { lines_.push_back(tag_ + " release"); }

  private:
    Lines& lines_;
    std::string tag_;
};

class PointerTest : public SceneFixture {
  protected:
    PointerTest() {
        // Two balls side by side, 5 in front: the left one at screen x ~413, the right one
        // at ~587, both at screen y 250, with a gap between them.
        left = &place("left", {-1, 0, 5});
        left->addComponent<engine::SphereCollider>();
        left->addComponent<Probe>(lines, "L");
        right = &place("right", {1, 0, 5});
        right->addComponent<engine::SphereCollider>();
        right->addComponent<Probe>(lines, "R");
    }

    Vec2 on(engine::Node& n) const {
        const auto p = camera->worldToScreenPoint(n.transform().position());
        return {p.x, p.y};
    }
    void touch(TouchPhase phase, Vec2 at, int id = 0) { eng.input().queueTouch(id, phase, at); }

    Lines lines;
    engine::Node* left = nullptr;
    engine::Node* right = nullptr;
};

TEST_F(PointerTest, PressAndDragGoToTheObjectPressedUntilTheFingerLifts) {
    touch(TouchPhase::Began, on(*right));
    eng.step();
    EXPECT_EQ(lines, (Lines{"R press right"}));
    // The finger slides over the other ball and off both: the drag stays with the right one,
    // every frame, moving or not.
    touch(TouchPhase::Moved, on(*right) + Vec2{-100, 0});
    eng.step();
    touch(TouchPhase::Moved, on(*left));
    eng.step();
    eng.step();
    touch(TouchPhase::Moved, {10, 10});
    touch(TouchPhase::Ended, {10, 10});
    eng.step();
    eng.step();  // nothing after the release
    EXPECT_EQ(lines,
              (Lines{"R press right", "R drag -100,0", "R drag -73,0", "R drag 0,0", "R release"}));
}

TEST_F(PointerTest, MissesUiAndTapsWithinOneFrame) {
    // Empty space: no one.
    touch(TouchPhase::Began, {500, 450});
    eng.step();
    touch(TouchPhase::Moved, on(*left));
    eng.step();
    touch(TouchPhase::Ended, on(*left));
    eng.step();
    EXPECT_TRUE(lines.empty());

    // A finger that goes down and up between two frames still presses and releases.
    touch(TouchPhase::Began, on(*left));
    touch(TouchPhase::Ended, on(*left));
    eng.step();
    EXPECT_EQ(lines, (Lines{"L press left", "L release"}));
    lines.clear();

    // Over the UI the object is not reached, even if the UI later lets go.
    auto* pointer = eng.system<engine::PointerSystem>();
    pointer->setUiHitTest([](Vec2 p) { return p.x < 500; });
    touch(TouchPhase::Began, on(*left));
    touch(TouchPhase::Began, on(*right), 1);
    eng.step();
    pointer->setUiHitTest({});
    touch(TouchPhase::Moved, on(*left) + Vec2{5, 0});
    eng.step();
    EXPECT_EQ(lines, (Lines{"R press right", "R drag 0,0"}));
    EXPECT_EQ(pointer->pressedNode(0), nullptr);
    EXPECT_EQ(pointer->pressedNode(1), right);
}

TEST_F(PointerTest, NearestAncestorWithAHandlerGetsTheEvents) {
    // The collider sits on a child without a handler; its parent has one.
    auto& holder = place("holder", {0, 2, 5});
    holder.addComponent<Probe>(lines, "H");
    auto& part = holder.createChild("part");
    part.addComponent<engine::BoxCollider>();
    // A handler that is disabled does not count: the press goes further up.
    auto& inner = part.addComponent<Probe>(lines, "P");
    inner.setEnabled(false);
    touch(TouchPhase::Began, on(part));
    eng.step();
    touch(TouchPhase::Ended, on(part));
    eng.step();
    EXPECT_EQ(lines, (Lines{"H press part", "H release"}));
}

TEST_F(PointerTest, TwoFingersDragTwoObjectsAndAFailingHandlerIsLogged) {
    class Thrower : public engine::Component, public engine::ColliderPointerHandler {
        void onPress(const engine::PointerEvent&) override { throw std::runtime_error("boom"); }
    };
    left->addComponent<Thrower>();
    engine::ScopedLogCapture log;
    touch(TouchPhase::Began, on(*left), 0);
    touch(TouchPhase::Began, on(*right), 1);
    eng.step();
    touch(TouchPhase::Moved, on(*left) + Vec2{0, 3}, 0);
    touch(TouchPhase::Ended, on(*right), 1);
    eng.step();
    EXPECT_EQ(lines, (Lines{"L press left", "R press right", "L drag 0,3", "R release"}));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.entries()[0].text.find("on \"left\" failed in onPress: boom"), std::string::npos);
    // The pressed object is destroyed while the finger is down: the press is forgotten.
    eng.destroy(*left);
    eng.step();
    EXPECT_EQ(eng.system<engine::PointerSystem>()->pressedNode(0), nullptr);
}

}  // namespace
