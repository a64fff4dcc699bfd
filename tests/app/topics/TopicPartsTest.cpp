#include <gtest/gtest.h>

#include "BK/BK.h"
#include "JQ/JQ.h"
#include "KL/KL.h"
#include "SJ/SJ.h"
#include "ShellFixture.h"
#include "common/PlayAni.h"
#include "common/TopicContent.h"
#include "engine/Node.h"
#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ScriptedBackend.h"

using namespace globelens;

namespace {

struct Content : ShellFixture {};

TEST_F(Content, NumberAndStringIndexesGiveTheSameKindOfKey) {
    asset("File/Json/JQ.json",
          R"({"JQs":[{"index":7,"ChineseName":"a","EnglishName":"b","Introduce":"c"},)"
          R"({"index":"8","ChineseName":"d","EnglishName":"e","Introduce":"f","x":1}],"y":2})");
    TopicContent t;
    t.load("JQ");
    EXPECT_EQ(lookup(t.ChineseNames, "7"), "a");
    EXPECT_EQ(lookup(t.Introduces, "8"), "f");
    EXPECT_EQ(lookup(t.EnglishNames, "9"), "");
}

TEST_F(Content, BrokenTablesAreErrors) {
    const char* bad[] = {
        R"({"JQs":[{"index":"1","ChineseName":"a","EnglishName":"b"}]})",
        R"({"JQs":[{"index":"1","ChineseName":"a","EnglishName":"b","Introduce":"c"},)"
        R"({"index":1,"ChineseName":"a","EnglishName":"b","Introduce":"c"}]})",
        R"({"KLs":[]})",
        "{",
    };
    for (const char* text : bad) {
        asset("File/Json/JQ.json", text);
        TopicContent t;
        EXPECT_ANY_THROW(t.load("JQ")) << text;
    }
    TopicContent none;
    EXPECT_THROW(none.load("XZ"), std::runtime_error);
}

TEST_F(Content, TheQuizBankFillsItsFiveMapsAndRefusesARepeatedKey) {
    const std::string bank =
        R"({"BKs":[{"index":"BK2","topic":"q","A.":"a","B.":"b","C.":"","Answer":"B"},)"
        R"({"index":"BK1","topic":"r","A.":"c","B.":7,"C.":"e","Answer":"C","x":0}]})";
    asset("File/Json/BK.json", bank);
    auto& bk = BKManager::GetInstance();
    EXPECT_EQ(lookup(bk.BKtopic, "BK1"), "r");
    EXPECT_EQ(lookup(bk.BKB, "BK1"), "7");
    EXPECT_EQ(lookup(bk.BKC, "BK2"), "");
    EXPECT_EQ(lookup(bk.BKAnswer, "BK2"), "B");
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, bank));  // the bank as read, for a log file
    SingletonRegistry::resetAll();
    asset("File/Json/BK.json",
          R"({"BKs":[{"index":"BK1","topic":"q","A.":"a","B.":"b","C.":"","Answer":"A"},)"
          R"({"index":"BK1","topic":"r","A.":"c","B.":"d","C.":"","Answer":"A"}]})");
    EXPECT_THROW(BKManager::GetInstance(), engine::JsonError);
}

struct Parts : ShellFixture {
    engine::Node* camera = nullptr;
    void SetUp() override {
        ShellFixture::SetUp();
        asset("File/Json/UIPlanes.json", R"({"UIPlanes":[]})");
        asset("File/Json/JQ.json", R"({"JQs":[]})");
        asset("File/Json/KL.json", R"({"KLs":[]})");
        asset("File/Json/SJ.json", R"({"SJs":[]})");
        camera = &eng->createNode("Camera");
        camera->addComponent<engine::Camera>().setTaggedMain(true);
    }
};

TEST_F(Parts, FacingLabelShowsBelowTwentyDegreesOnly) {
    auto& label = eng->createNode("Label");
    label.addComponent<SJObjCheck>();
    auto& text = label.createChild("Text");
    // The object faces the camera when its forward points back at it (-z): yaw 180.
    for (float off : {0.0f, 19.0f, 20.0f, 45.0f}) {
        label.transform().setLocalEulerAngles({0, 180 + off, 0});
        eng->step();
        const float angle = facingAngle(label);
        EXPECT_NEAR(angle, off, 1e-3f);
        EXPECT_EQ(text.activeSelf(), angle < 20.0f) << off;
    }
}

TEST_F(Parts, TargetCheckShowsTheAnchorAndLeavesTheGlobeWhereItWasWhenLost) {
    auto& globe = eng->createNode("JQEarth");
    globe.addComponent<JQBase>();
    auto& holder = eng->createNode("Holder");
    auto& check = holder.addComponent<JQImageCheck>();
    auto& anchor = holder.createChild("Anchor");
    anchor.setActive(false);
    anchor.transform().setPosition({1, 2, 3});
    int messages = 0;
    static const char op = 0;
    JQManager::GetInstance().RegistMsg(
        TopicBranch::CameraCheck, NoticeDelegate::fromCallable(check, &op, [&](Notice& n) {
            ++messages;
            globe.setParent(dynamic_cast<EventArgsEarth*>(n.EventArgs)->Earth.get(), false);
        }));
    check.OnTrackingLost();  // before any find: nothing but hiding
    EXPECT_EQ(globe.parent(), nullptr);
    check.OnTrackingFound();
    EXPECT_TRUE(anchor.activeSelf());
    EXPECT_EQ(globe.parent(), &anchor);
    check.OnTrackingLost();
    EXPECT_FALSE(anchor.activeSelf());
    EXPECT_EQ(globe.parent(), nullptr);
    EXPECT_TRUE(engine::nearlyEqual(globe.transform().position(), {1, 2, 3}));
    check.OnTrackingFound();
    EXPECT_EQ(messages, 2);
}

TEST_F(Parts, QuizCheckIgnoresFindsWhileInactive) {
    auto& parent = eng->createNode("Quiz");
    auto& holder = parent.createChild("Holder");
    auto& check = holder.addComponent<BKImageCheck>();
    auto& anchor = holder.createChild("Anchor");
    anchor.setActive(false);
    parent.setActive(false);
    check.OnTrackingFound();
    EXPECT_FALSE(anchor.activeSelf());
}

TEST_F(Parts, QuizControllerKeepsThePosesAndAChoiceOnlyNamesTheQuestion) {
    asset("File/Json/BK.json", R"({"BKs":[]})");
    auto& arCamera = eng->createNode("BKARCamera");
    arCamera.addComponent<BKBase>();
    arCamera.addComponent<tracker::ArCamera>().setEnabled(false);
    arCamera.transform().setPosition({0.3f, 0, 0});
    for (const char* m : {"BKARPlane", "BKARPos", "BKARObjs"})
        eng->createNode(m).addComponent<BKBase>();
    auto& globe = eng->createNode("BKEarth");
    globe.addComponent<BKBase>();
    globe.createChild("Mesh");
    globe.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    eng->createNode("BKControl").addComponent<BKControl>();
    eng->addSystem(
        std::make_shared<tracker::ArEngine>(std::make_shared<tracker::ScriptedBackend>()));
    eng->step();
    EXPECT_FALSE(globe.activeSelf());

    EventArgsExample args;
    args.notification = "";
    BKManager::GetInstance().SendMsg(TopicBranch::NoCameraCheck, args);
    EXPECT_EQ(BKManager::GetInstance().type, TopicManagerBase::CameraType::NoCamera);
    EXPECT_TRUE(globe.activeSelf());
    EXPECT_EQ(globe.parent(), BKManager::GetInstance().member("ARPos"));
    EXPECT_TRUE(engine::nearlyEqual(arCamera.transform().position(), {0.3f, 0, 0}));
    EXPECT_TRUE(engine::nearlyEqual(globe.transform().localScale(), {0.5f, 0.5f, 0.5f}));

    args.notification = "BK7";
    BKManager::GetInstance().SendMsg(TopicBranch::Choose, args);
    EXPECT_EQ(BKManager::GetInstance().TargetName, "BK7");
    EXPECT_TRUE(globe.activeSelf());  // the globe stays beside the question
}

TEST_F(Parts, IdleClipsCycleInOrder) {
    auto& creature = eng->createNode("Fish");
    auto& anim = creature.addComponent<engine::Animation>();
    anim.addClip({"swim", 2.0, false, {}});
    anim.addClip({"turn", 1.0, false, {}});
    anim.addClip({"rest", 3.0, false, {}});
    auto& ani = creature.addComponent<PlayAni>();
    ani.IdleAniList = {"swim", "turn", "rest"};
    std::vector<std::string> order;
    for (int i = 0; i < 60 * 13; ++i) {
        eng->step();
        const auto* c = anim.currentClip();
        const std::string now = c ? c->name : "";
        if (!now.empty() && (order.empty() || order.back() != now))
            order.push_back(now);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"swim", "turn", "rest", "swim", "turn", "rest", "swim"}));
}

TEST_F(Parts, CreatureCallsOnceThenIdlesAndCallsAgainWhenNamed) {
    auto& creature = eng->createNode("Rex");
    auto& body = creature.createChild("Body");
    auto& anim = body.addComponent<engine::Animation>();
    for (const char* c : {"roar", "idle"})
        anim.addClip({c, 1.0, false, {}});
    auto& ani = creature.addComponent<KLAni>();
    ani.CallAniList = {"roar"};
    ani.IdleAniList = {"idle"};
    eng->step();
    EXPECT_TRUE(anim.isPlaying("roar"));
    eng->run(70);
    EXPECT_TRUE(anim.isPlaying("idle"));
    EventArgsExample call;
    call.notification = "Other";
    KLManager::GetInstance().SendMsg(TopicBranch::Call, call);
    EXPECT_TRUE(anim.isPlaying("idle"));
    call.notification = "Rex";
    KLManager::GetInstance().SendMsg(TopicBranch::Call, call);
    EXPECT_TRUE(anim.isPlaying("roar"));
    EXPECT_EQ(KLManager::GetInstance().GetGameObject("Rex"), &creature);
    // Hidden and shown with its globe, it keeps one handler.
    const auto calls = [] {
        return NoticeCenter::GetInstance().handlerCount(KLManager::GetInstance().manager,
                                                        key(TopicBranch::Call));
    };
    for (int i = 0; i < 3; ++i) {
        creature.setActive(false);
        EXPECT_EQ(calls(), 0u);
        creature.setActive(true);
    }
    EXPECT_EQ(calls(), 1u);
    eng->destroy(creature);
    EXPECT_EQ(calls(), 0u);
}

TEST_F(Parts, AnimatorHoldsTheBoolUntilHalfTheClipAfterItIsSeenPlaying) {
    auto& creature = eng->createNode("Bird");
    engine::AnimationClip flap{"flap", 2.0, true, {}};
    engine::AnimationClip rest{"rest", 1.0, true, {}};
    auto& animator = creature.addComponent<engine::Animator>(
        engine::AnimatorController::boolPerClip({rest, flap}, "rest"));
    auto& ani = creature.addComponent<PlayAni>();
    ani.IdleAniList = {"flap", "rest"};
    eng->step();
    ASSERT_TRUE(animator.getBool("flap"));
    ASSERT_EQ(animator.currentClip()->name, "flap");
    const double seen = eng->time();
    while (animator.getBool("flap") && eng->time() < seen + 3)
        eng->step();
    // Half the clip after the sequence saw it playing, which it notices within a 0.1 s poll.
    EXPECT_GE(eng->time() - seen, 1.0 - 1e-9);
    EXPECT_LE(eng->time() - seen, 1.1 + 2.0 / 60);
    // Then the next entry has the animator; the flap stays off until its turn comes again.
    eng->run(20);
    EXPECT_FALSE(animator.getBool("flap"));
    EXPECT_TRUE(animator.getBool("rest"));
    EXPECT_EQ(animator.currentClip()->name, "rest");
}

// The animated child goes away while a sequence plays on it: the sequences end instead of
// going round without waiting.
TEST_F(Parts, SequencesEndWhenTheAnimatedChildGoesAway) {
    struct Case {
        const char* what;
        bool animator;
        double destroyAfter;  // seconds: in the first call clip, or in the idle clips
    };
    const Case cases[] = {
        {"legacy, during the call", false, 0.5},
        {"legacy, while idling", false, 3.5},
        {"animator, during the call", true, 0.5},
        {"animator, while idling", true, 3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& creature = eng->createNode("Rex");
        auto& body = creature.createChild("Body");
        const std::vector<engine::AnimationClip> clips = {
            {"idle", 1.0, false, {}}, {"roar", 1.0, false, {}}, {"stomp", 1.0, false, {}}};
        if (c.animator) {
            body.addComponent<engine::Animator>(
                engine::AnimatorController::boolPerClip(clips, "idle"));
        } else {
            auto& anim = body.addComponent<engine::Animation>();
            for (const auto& clip : clips)
                anim.addClip(clip);
        }
        auto& ani = creature.addComponent<KLAni>();
        ani.CallAniList = {"roar", "stomp"};
        ani.IdleAniList = {"idle", "roar"};
        eng->run(static_cast<std::uint64_t>(c.destroyAfter * 60));
        EXPECT_TRUE(ani.isRoutineRunning(c.destroyAfter < 1 ? "CallAni" : "IdleAni"));
        eng->destroy(body);
        eng->run(120);
        EXPECT_FALSE(ani.isRoutineRunning("CallAni"));
        EXPECT_FALSE(ani.isRoutineRunning("IdleAni"));
        eng->destroy(creature);
    }
}

}  // namespace
