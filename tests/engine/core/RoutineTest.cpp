#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RoutineScheduler.h"

using engine::Engine;
using engine::Routine;

namespace {

struct Host : engine::Component {
    std::vector<std::string> trace;
    void mark(const std::string& s) {
        trace.push_back(s + "@" + std::to_string(engine().frameCount()));
    }
};

Routine waitSeconds(Host& h, double s) {
    h.mark("begin");
    co_await engine::seconds(s);
    h.mark("end");
}

TEST(Routine, RunsAtOnceUntilFirstWaitAndResumesInGameTime) {
    Engine eng;  // 60 fps
    auto& h = eng.createNode("h").addComponent<Host>();
    eng.step();
    h.startRoutine("w", waitSeconds(h, 0.5));
    EXPECT_EQ(h.trace, (std::vector<std::string>{"begin@1"}));
    eng.run(29);  // time 0.5 is reached at frame 31
    EXPECT_EQ(h.trace.size(), 1u);
    eng.step();
    EXPECT_EQ(h.trace.back(), "end@31");
    EXPECT_EQ(eng.routines().count(), 0u);
}

Routine ticker(Host& h, int n) {
    for (int i = 0; i < n; ++i) {
        h.mark("tick");
        co_await engine::nextFrame();
    }
}

TEST(Routine, StopByNameStopsEveryInstanceOfThatNameOnly) {
    Engine eng;
    auto& h = eng.createNode("h").addComponent<Host>();
    h.startRoutine("t", ticker(h, 100));
    h.startRoutine("t", ticker(h, 100));
    h.startRoutine("other", ticker(h, 100));
    EXPECT_TRUE(h.isRoutineRunning("t"));
    h.stopRoutine("t");
    EXPECT_FALSE(h.isRoutineRunning("t"));
    EXPECT_TRUE(h.isRoutineRunning("other"));
    h.trace.clear();
    eng.step();
    EXPECT_EQ(h.trace.size(), 1u);
}

Routine child(Host& h) {
    h.mark("child-begin");
    co_await engine::nextFrame();
    h.mark("child-end");
}

Routine failing(Host& h) {
    co_await engine::nextFrame();
    h.mark("fail");
    throw std::runtime_error("broken step");
}

Routine parent(Host& h) {
    h.mark("parent-begin");
    co_await child(h);
    h.mark("parent-after-child");
    try {
        co_await failing(h);
    } catch (const std::exception& e) {
        h.mark(std::string("caught ") + e.what());
    }
    co_await engine::endOfFrame();
    h.mark("eof");
}

TEST(Routine, NestedRoutinesResumeTheirParentAndPassFailuresUp) {
    Engine eng;
    auto& h = eng.createNode("h").addComponent<Host>();
    h.startRoutine("p", parent(h));
    eng.run(3);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"parent-begin@0", "child-begin@0", "child-end@1",
                                                 "parent-after-child@1", "fail@2",
                                                 "caught broken step@2", "eof@2"}));
}

Routine nothingToDo() {
    co_return;
}

// A loop over nested routines that all end at once never reaches a wait of its own.
Routine spinning(long& rounds) {
    while (true) {
        co_await nothingToDo();
        ++rounds;
    }
}

TEST(Routine, ALoopThatNeverWaitsIsMadeToWaitAFrameAndReported) {
    Engine eng;
    engine::ScopedLogCapture log;
    auto& h = eng.createNode("h").addComponent<Host>();
    const long n = engine::RoutineScheduler::kNestedWithoutWait;
    long rounds = 0;
    h.startRoutine("spin", spinning(rounds));  // returns: it was held back
    EXPECT_EQ(rounds, n);
    eng.run(2);  // each frame the held-back round, then n more
    EXPECT_EQ(rounds, n + 2 * (n + 1));
    EXPECT_TRUE(h.isRoutineRunning("spin"));
    ASSERT_EQ(log.entries().size(), 1u);  // once, not every frame
    EXPECT_NE(log.entries()[0].text.find("routine spin went through 10000 nested routines"),
              std::string::npos)
        << log.entries()[0].text;
    h.stopRoutine("spin");
    eng.step();
    EXPECT_EQ(rounds, n + 2 * (n + 1));
}

TEST(Routine, UncaughtFailureIsLoggedAndEndsOnlyThatRoutine) {
    Engine eng;
    engine::ScopedLogCapture log;
    auto& h = eng.createNode("h").addComponent<Host>();
    h.startRoutine("bad", failing(h));
    h.startRoutine("good", ticker(h, 5));
    eng.run(2);
    EXPECT_FALSE(h.isRoutineRunning("bad"));
    EXPECT_TRUE(h.isRoutineRunning("good"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].text.find("broken step"), std::string::npos);
}

TEST(Routine, UntilConditionAndEndOfFrame) {
    Engine eng;
    auto& h = eng.createNode("h").addComponent<Host>();
    bool ready = false;
    auto r = [](Host& h, bool& ready) -> Routine {
        co_await engine::until([&] { return ready; });
        h.mark("ready");
        co_await engine::endOfFrame();
        h.mark("eof");
        co_await engine::endOfFrame();
        h.mark("eof2");
    };
    h.startRoutine("u", r(h, ready));
    eng.run(3);
    EXPECT_TRUE(h.trace.empty());
    ready = true;
    eng.step();
    eng.step();
    EXPECT_EQ(h.trace, (std::vector<std::string>{"ready@4", "eof@4", "eof2@5"}));
}

TEST(Routine, DestroyingOrDeactivatingTheOwnerStopsItsRoutines) {
    Engine eng;
    auto& node = eng.createNode("h");
    auto& h = node.addComponent<Host>();
    h.startRoutine("t", ticker(h, 100));
    node.setActive(false);
    EXPECT_EQ(eng.routines().count(), 0u);
    EXPECT_THROW(h.startRoutine("t", ticker(h, 1)), std::logic_error);
    node.setActive(true);
    h.startRoutine("t", ticker(h, 100));
    eng.destroy(node);
    EXPECT_EQ(eng.routines().count(), 0u);
    eng.step();
}

Routine stopsItself(Host& h) {
    h.mark("a");
    h.stopRoutine("self");
    h.mark("b");  // runs on to the next wait, then the routine is gone
    co_await engine::nextFrame();
    h.mark("never");
}

TEST(Routine, StoppingItselfEndsAtTheNextWait) {
    Engine eng;
    auto& h = eng.createNode("h").addComponent<Host>();
    h.startRoutine("self", stopsItself(h));
    eng.run(2);
    EXPECT_EQ(h.trace, (std::vector<std::string>{"a@0", "b@0"}));
}

}  // namespace
