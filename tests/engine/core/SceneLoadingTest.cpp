#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using engine::Engine;
using engine::Node;
using Lines = std::vector<std::string>;

namespace {

struct Fixture : ::testing::Test {
    Journal j;  // outlives the engine, whose teardown still reports hooks
    Engine eng;
    float held = 0.5f;
    bool finishLoading = false;

    void SetUp() override {
        eng.scenes().add(
            "A", [this](engine::Scene& s) { s.createNode("a").addComponent<Recorder>(j, "a"); });
        eng.scenes().add(
            "B", [this](engine::Scene& s) { s.createNode("b").addComponent<Recorder>(j, "b"); });
        eng.scenes().add(
            "Slow",
            [this](engine::Scene& s) { s.createNode("slow").addComponent<Recorder>(j, "s"); },
            [this](int) { return finishLoading ? 1.0f : held; });
    }
    void quietUpdates() {
        // Only lifecycle lines matter here.
        std::erase_if(j.lines, [](const std::string& l) {
            return l.ends_with(".update") || l.ends_with(".late") || l.ends_with(".fixed") ||
                   l.ends_with(".start");
        });
    }
};

TEST_F(Fixture, LoadReplacesSceneButKeepsPersistentObjects) {
    eng.loadScene("A");
    eng.step();
    Node* keeper = &eng.createNode("keeper");
    keeper->addComponent<Recorder>(j, "k");
    eng.keepAcrossLoads(*keeper);
    j.lines.clear();
    eng.loadScene("B");
    eng.step();
    quietUpdates();
    EXPECT_EQ(j.lines, (Lines{"a.disable", "a.destroy", "b.create", "b.enable"}));
    EXPECT_EQ(eng.find("a"), nullptr);
    EXPECT_EQ(eng.find("keeper"), keeper);
    EXPECT_EQ(eng.activeScene()->name(), "B");
}

TEST_F(Fixture, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    eng.loadScene("A");
    eng.step();
    auto load = eng.loadSceneAsync("B", false);
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    eng.run(5);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(eng.find("a"), nullptr);
    EXPECT_EQ(eng.find("b"), nullptr);  // built but not live
    load->setAllowSceneActivation(true);
    EXPECT_EQ(eng.find("b"), nullptr);
    eng.step();  // the frame after activation is allowed
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_NE(eng.find("b"), nullptr);
    EXPECT_EQ(eng.find("a"), nullptr);
}

TEST_F(Fixture, PacedLoadReportsPartialProgressThenCompletes) {
    auto load = eng.loadSceneAsync("Slow", true);
    eng.run(3);
    EXPECT_FLOAT_EQ(load->progress(), 0.45f);
    EXPECT_EQ(eng.find("slow"), nullptr);
    finishLoading = true;
    eng.step();  // activation was allowed from the start, so it follows the build at once
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(eng.find("slow"), nullptr);
}

TEST_F(Fixture, UnknownSceneIsAnError) {
    EXPECT_THROW(eng.loadScene("Nowhere"), std::runtime_error);
}

TEST_F(Fixture, StartRunsInTheFrameAfterTheSceneIsActivated) {
    eng.loadScene("A");
    eng.step();
    quietUpdates();
    EXPECT_EQ(j.lines, (Lines{"a.create", "a.enable"}));
    eng.step();
    EXPECT_EQ(j.lines[2], "a.start");
}

}  // namespace
