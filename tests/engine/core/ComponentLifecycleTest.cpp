#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using engine::Engine;
using engine::Node;
using Lines = std::vector<std::string>;

namespace {

TEST(ComponentLifecycle, HooksRunInFrameOrder) {
    Journal j;  // outlives the engine, whose teardown still reports hooks
    Engine eng;
    Node& n = eng.createNode("n");
    n.addComponent<Recorder>(j, "a");
    EXPECT_EQ(j.lines, (Lines{"a.create", "a.enable"}));
    j.lines.clear();
    // At 60 fps the first physics step (0.02 s) is due in the second frame.
    eng.step();
    EXPECT_EQ(j.lines, (Lines{"a.start", "a.update", "a.late"}));
    j.lines.clear();
    eng.step();
    EXPECT_EQ(j.lines, (Lines{"a.fixed", "a.update", "a.late"}));
    j.lines.clear();
    eng.destroy(n);  // outside a frame: at once
    EXPECT_EQ(j.lines, (Lines{"a.disable", "a.destroy"}));
}

TEST(ComponentLifecycle, LongFrameRunsSeveralPhysicsSteps) {
    Journal j;
    Engine eng(std::make_unique<engine::VirtualClock>(10.0));  // 0.1 s frames
    eng.createNode("n").addComponent<Recorder>(j, "a");
    eng.step();
    eng.step();
    const auto fixed = std::count(j.lines.begin(), j.lines.end(), "a.fixed");
    EXPECT_EQ(fixed, 10);
}

TEST(ComponentLifecycle, InactiveNodeDefersCreateAndReenableRepeatsEnableOnly) {
    Journal j;  // outlives the engine, whose teardown still reports hooks
    Engine eng;
    Node& parent = eng.createNode("parent");
    parent.setActive(false);
    Node& child = parent.createChild("child");
    child.addComponent<Recorder>(j, "c");
    EXPECT_TRUE(j.lines.empty());
    parent.setActive(true);
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(j.lines, (Lines{"c.create", "c.enable", "c.disable", "c.enable"}));
    j.lines.clear();
    // A disabled component keeps quiet while its node comes and goes.
    child.getComponent<Recorder>()->setEnabled(false);
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(j.lines, (Lines{"c.disable"}));
}

class SelfDestroyer : public engine::Component {
  public:
    explicit SelfDestroyer(Journal& j) : j_(j) {}
    void onUpdate() override {
        j_.add("update");
        engine().destroy(node());
        j_.add(engine().find("victim") ? "still-findable" : "gone");
    }
    void onDestroy() override { j_.add("destroy"); }

  private:
    Journal& j_;
};

TEST(ComponentLifecycle, DestroyDuringUpdateTakesEffectAtEndOfFrame) {
    Journal j;  // outlives the engine, whose teardown still reports hooks
    Engine eng;
    Node& victim = eng.createNode("victim");
    victim.addComponent<SelfDestroyer>(j);
    auto& late = victim.addComponent<Recorder>(j, "r");
    late.logUpdates = true;
    j.lines.clear();
    eng.step();
    EXPECT_EQ(j.lines, (Lines{"r.start", "update", "still-findable", "r.update", "r.late",
                              "r.disable", "destroy", "r.destroy"}));
    EXPECT_EQ(eng.find("victim"), nullptr);
    j.lines.clear();
    eng.step();
    EXPECT_TRUE(j.lines.empty());
}

class Thrower : public engine::Component {
  public:
    int updates = 0;
    void onUpdate() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST(ComponentLifecycle, ExceptionInHookIsLoggedAndFrameGoesOn) {
    Journal j;
    Engine eng;
    engine::ScopedLogCapture log;
    Node& n = eng.createNode("bomb");
    auto& t = n.addComponent<Thrower>();
    eng.createNode("other").addComponent<Recorder>(j, "o");
    eng.step();
    eng.step();
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "o.update"), 2);
    ASSERT_FALSE(log.entries().empty());
    const auto& e = log.entries().front();
    EXPECT_EQ(e.level, engine::LogLevel::Error);
    EXPECT_NE(e.text.find("Thrower"), std::string::npos);
    EXPECT_NE(e.text.find("\"bomb\""), std::string::npos);
    EXPECT_NE(e.text.find("boom"), std::string::npos);
}

TEST(ComponentLifecycle, FindSeesActiveNodesOnlyAndInstantiateStartsInactive) {
    Journal j;  // outlives the engine, whose teardown still reports hooks
    Engine eng;
    eng.templates().add(
        "UI/Panel", [&](Node& root) { root.createChild("Button").addComponent<Recorder>(j, "b"); });
    Node& panel = eng.instantiate("UI/Panel");
    EXPECT_EQ(panel.name(), "Panel");
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(j.lines.empty());
    EXPECT_EQ(eng.find("Button"), nullptr);
    EXPECT_EQ(eng.findAll("Button").size(), 1u);
    panel.setName("Main");
    panel.setActive(true);
    EXPECT_EQ(j.lines, (Lines{"b.create", "b.enable"}));
    EXPECT_NE(eng.find("Button"), nullptr);
    EXPECT_THROW(eng.instantiate("UI/Missing"), std::runtime_error);
}

}  // namespace
