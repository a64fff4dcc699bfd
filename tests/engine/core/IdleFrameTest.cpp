#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace {

struct IdleHost : engine::Component {};

engine::Routine waiting(engine::WaitAwaiter wait) {
    co_await wait;
}

engine::Routine everyFrame() {
    for (;;)
        co_await engine::nextFrame();
}

constexpr double kNever = std::numeric_limits<double>::infinity();

// How soon a front end that waits between frames must run the next one.
TEST(IdleFrame, TheNextWorkIsTheSoonestWaitOrAskedWake) {
    struct Case {
        const char* what;
        std::function<void(engine::Engine&, IdleHost&)> arrange;
        double expected;
    };
    const Case cases[] = {
        {"nothing waits", [](engine::Engine&, IdleHost&) {}, kNever},
        {"a routine waits 2 s",
         [](engine::Engine&, IdleHost& h) { h.startRoutine(waiting(engine::seconds(2))); }, 2.0},
        {"the soonest of two timed waits",
         [](engine::Engine&, IdleHost& h) {
             h.startRoutine(waiting(engine::seconds(3)));
             h.startRoutine(waiting(engine::seconds(0.5)));
         },
         0.5},
        {"a routine waits for the next frame",
         [](engine::Engine&, IdleHost& h) { h.startRoutine(everyFrame()); }, 0.0},
        {"a routine waits for a condition",
         [](engine::Engine&, IdleHost& h) {
             h.startRoutine(waiting(engine::until([] { return false; })));
         },
         0.0},
        {"a finger is down",
         [](engine::Engine& e, IdleHost&) {
             e.input().queueTouch(0, engine::TouchPhase::Began, {10, 10});
         },
         0.0},
        {"a scene is loading",
         [](engine::Engine& e, IdleHost&) {
             e.scenes().add(
                 "Next", [](engine::Scene&) {}, [](int) { return 0.5f; });
             e.loadSceneAsync("Next");
         },
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine eng;
        auto& host = eng.createNode("host").addComponent<IdleHost>();
        eng.step();
        c.arrange(eng, host);
        eng.step();
        const double due = eng.secondsUntilWork();
        if (std::isinf(c.expected))
            EXPECT_TRUE(std::isinf(due));
        else
            EXPECT_NEAR(due, c.expected - (c.expected > 0 ? 1.0 / 60 : 0), 1e-6);
    }
}

TEST(IdleFrame, AWakeAskedForLastsOneFrame) {
    struct Poller : engine::Component {
        double within = 0.25;
        void onUpdate() override { engine().wakeWithin(within); }
    };
    engine::Engine eng;
    auto& poller = eng.createNode("p").addComponent<Poller>();
    eng.run(2);
    EXPECT_DOUBLE_EQ(eng.secondsUntilWork(), 0.25);
    poller.setEnabled(false);
    eng.step();
    EXPECT_TRUE(std::isinf(eng.secondsUntilWork()));
}

}  // namespace
