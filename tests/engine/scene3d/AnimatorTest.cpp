/*
 * Drives an Animator frame by frame on an engine built inside each test and checks which clip and
 * state it is in. Parameters are set between frames or from a routine, and the state machine acts
 * on them only when the engine steps, so checks of a switch come after a step. Times are counted
 * in frames, 60 to the second.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/scene3d/Animator.h"
#include "gtest/gtest.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;

namespace {

// Each clip gets a state and a bool parameter of the same name, with "idle" as the resting state:
// setting "roar" enters it and clearing it leads back to "idle".
AnimatorController creature() {
    return AnimatorController::boolPerClip(
        {{"idle", 1.0, true, {}}, {"eat", 2.0, false, {}}, {"roar", 3.0, false, {}}}, "idle");
}

// The placeholder for a null clip lets a comparison fail with a readable name instead of
// dereferencing null.
std::string clipName(const Animator& a) {
    const AnimationClip* c = a.currentClip();
    return c ? c->name : "<none>";
}

TEST(Animator, BoolParameterSwitchesTheCurrentClip) {
    engine::Engine eng;
    auto& a = eng.createNode("lion").addComponent<Animator>(creature());
    EXPECT_EQ(clipName(a), "idle");
    // The controller's clips, with their lengths, as the app reads them.
    ASSERT_EQ(a.controller().clips.size(), 3u);
    EXPECT_DOUBLE_EQ(a.controller().clip("roar")->length, 3.0);

    a.setBool("roar", true);
    EXPECT_TRUE(a.getBool("roar"));
    EXPECT_EQ(clipName(a), "idle");  // the machine moves during the frame
    eng.step();
    EXPECT_EQ(clipName(a), "roar");
    EXPECT_EQ(a.currentState()->name, "roar");
    eng.run(30);
    // The step that entered "roar" adds nothing to the state's time, so 30 further frames give 30
    // / 60 = 0.5.
    EXPECT_NEAR(a.stateTime(), 0.5, 1e-9);
    EXPECT_EQ(clipName(a), "roar");  // a finished clip holds until something changes
    a.setBool("roar", false);
    eng.step();
    EXPECT_EQ(clipName(a), "idle");
    // Only layer 0 exists.
    EXPECT_EQ(a.currentClip(1), nullptr);
}

TEST(Animator, ParameterSetByARoutineShowsInTheSameFrame) {
    // Polling from a routine, as creatures do: set the bool, wait until the clip plays.
    class Driver : public engine::Component {
      public:
        int polls = 0;
        void onStart() override { startRoutine(run()); }
        engine::Routine run() {
            auto* a = getComponent<Animator>();
            a->setBool("eat", true);
            while (a->currentClip()->name != "eat") {
                ++polls;
                co_await engine::seconds(0.1);
            }
        }
    };
    engine::Engine eng;
    auto& n = eng.createNode("cow");
    n.addComponent<Animator>(creature());
    auto& d = n.addComponent<Driver>();
    // Ten frames cover one 0.1 second wait (6 frames) and the check after it; a late switch would
    // raise the count to 2.
    eng.run(10);
    EXPECT_EQ(d.polls, 1);  // one wait, then the clip is there
    EXPECT_FALSE(d.isRoutineRunning({}));
}

TEST(Animator, ExitTimeHoldsATransitionUntilTheClipHasPlayed) {
    AnimatorController c;
    c.clips = {{"jump", 1.0, false, {}}, {"land", 0.5, false, {}}};
    c.states = {{"Jump", "jump"}, {"Land", "land"}};
    // The condition holds from the start, so only the exit time delays the transition: still
    // "Jump" after 59 frames, "Land" on the 60th.
    c.parameters = {{"grounded", true}};
    c.transitions = {{"Jump", "Land", {{"grounded", true}}, 1.0}};
    engine::Engine eng;
    auto& a = eng.createNode("kid").addComponent<Animator>(c);
    eng.run(59);
    EXPECT_EQ(a.currentState()->name, "Jump");
    eng.step();
    EXPECT_EQ(a.currentState()->name, "Land");
    // Direct entry, and names it does not know.
    EXPECT_TRUE(a.play("Jump"));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(a.play("Fly"));
    a.setBool("flying", true);
    EXPECT_FALSE(a.getBool("flying"));
    EXPECT_EQ(log.entries().size(), 2u);
    // No frame has run since the direct entry, so the transition has not been evaluated again.
    EXPECT_EQ(a.currentState()->name, "Jump");
}

TEST(Animator, ClockStandsStillWhileDisabled) {
    engine::Engine eng;
    auto& a = eng.createNode("lion").addComponent<Animator>(creature());
    eng.run(30);
    a.setEnabled(false);
    // A parameter set while disabled is kept and takes effect on the first step after enabling.
    a.setBool("eat", true);
    eng.run(30);
    EXPECT_EQ(clipName(a), "idle");
    EXPECT_NEAR(a.stateTime(), 30.0 / 60, 1e-9);
    a.setEnabled(true);
    eng.step();
    EXPECT_EQ(clipName(a), "eat");
}

}  // namespace
