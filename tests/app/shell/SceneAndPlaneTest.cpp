#include "ShellFixture.h"
#include "app/core/BranchIds.h"
#include "app/shell/GameManager.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Manager.h"
#include "app/shell/UI_Plane.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "testsupport/DuringFrame.h"

using namespace globelens;

namespace {

std::vector<std::string> g_trace;

struct TracePlane : UI_Plane {
    void OnEnter() override { g_trace.push_back(node().name() + ".enter"); }
    void OnPause() override { g_trace.push_back(node().name() + ".pause"); }
    void OnResume() override { g_trace.push_back(node().name() + ".resume"); }
    void OnExit() override { g_trace.push_back(node().name() + ".exit"); }
};

struct Planes : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        g_trace.clear();
        asset("File/Json/UIPlanes.json",
              R"({"UIPlanes":[{"Plane":"Main","Path":"UI/Main"},)"
              R"({"Plane":"Choose","Path":"UI/Choose"},{"Plane":"JQ","Path":"UI/JQ"}]})");
        for (const char* path : {"UI/Main", "UI/Choose", "UI/JQ"}) {
            eng->templates().add(path, [](engine::Node& root) {
                root.addComponent<TracePlane>();
                root.createChild("SetPanel").addComponent<UI_Base>();
            });
        }
        eng->scenes().add("Main", [](engine::Scene& s) { s.createNode("UIRoot"); });
        eng->scenes().add("Choose", [](engine::Scene& s) { s.createNode("UIRoot"); });
        eng->loadScene("Main");
        eng->step();
    }
    UI_Manager& ui() { return UI_Manager::GetInstance(); }
    void send(BranchID_UIManager b, std::string text) {
        args.notification = std::move(text);
        ui().SendMsg(b, args);
    }
};

TEST_F(Planes, PushCreatesTheNamedPlaneUnderTheUiRoot) {
    send(BranchID_UIManager::PushUI, "JQ");
    engine::Node* plane = eng->find("JQ");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->parent(), eng->find("UIRoot"));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"JQ.enter"}));
    EXPECT_EQ(ui().UIIns->size(), 1u);
    EXPECT_EQ(ui().GetGameObject("SetPanel"), plane->findChild("SetPanel"));
}

TEST_F(Planes, PauseResumeRetainAndFreshInstance) {
    send(BranchID_UIManager::PushUI, "Main");
    send(BranchID_UIManager::PushUI, "Choose");
    send(BranchID_UIManager::PopUI, "Choose");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Main.enter", "Main.pause", "Choose.enter",
                                                 "Choose.exit", "Main.resume"}));
    engine::Node* retained = eng->find("Choose");
    ASSERT_NE(retained, nullptr);  // stays until the next push
    engine::WeakRef<engine::Node> old(retained);
    send(BranchID_UIManager::PushUI, "Choose");
    EXPECT_FALSE(old);                        // the push destroyed the retained plane
    ASSERT_NE(eng->find("Choose"), nullptr);  // and made a fresh one
    EXPECT_EQ(g_trace.back(), "Choose.enter");
}

TEST_F(Planes, PushPopPushInOneFrameLeavesTheNewInstanceRegistered) {
    engine::WeakRef<engine::Node> first;
    testsupport::duringFrame(*eng, [&] {
        send(BranchID_UIManager::PushUI, "Main");
        first = eng->find("Main");
        send(BranchID_UIManager::PopUI, "Main");
        send(BranchID_UIManager::PushUI, "Main");
    });
    EXPECT_FALSE(first);
    engine::Node* plane = eng->find("Main");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(ui().GetGameObject("Main"), plane);
    EXPECT_EQ(ui().GetGameObject("SetPanel"), plane->findChild("SetPanel"));
}

TEST_F(Planes, PushTwiceEntersTheCachedInstanceTwice) {
    send(BranchID_UIManager::PushUI, "Main");
    send(BranchID_UIManager::PushUI, "Main");
    EXPECT_EQ(eng->findAll("Main").size(), 1u);
    EXPECT_EQ(ui().UIIns->size(), 2u);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Main.enter", "Main.pause", "Main.enter"}));
}

TEST_F(Planes, PopOnEmptyStackAndBadNames) {
    send(BranchID_UIManager::PopUI, "Main");
    EXPECT_TRUE(g_trace.empty());
    EXPECT_THROW(send(BranchID_UIManager::PushUI, "main"), std::invalid_argument);
    EXPECT_THROW(send(BranchID_UIManager::PushUI, "KL"), std::runtime_error);  // not in table
}

TEST_F(Planes, TrueorFalseFlipsAMemberOrLogs) {
    send(BranchID_UIManager::PushUI, "Main");
    engine::Node* panel = ui().GetGameObject("SetPanel");
    send(BranchID_UIManager::TrueorFalse, "SetPanel");
    EXPECT_FALSE(panel->activeSelf());
    send(BranchID_UIManager::TrueorFalse, "SetPanel");
    EXPECT_TRUE(panel->activeSelf());
    send(BranchID_UIManager::TrueorFalse, "Nowhere");
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Nowhere组件未加载！"));
}

TEST_F(Planes, NextSceneRootIsFoundAfterASceneChange) {
    send(BranchID_UIManager::PushUI, "Main");
    send(BranchID_UIManager::PopUI, "Main");
    eng->loadScene("Choose");
    eng->step();
    send(BranchID_UIManager::PushUI, "Choose");
    EXPECT_EQ(eng->find("Choose")->parent(), eng->find("UIRoot"));
    EXPECT_EQ(eng->find("UIRoot")->scene()->name(), "Choose");
}

struct BrokenTables : ShellFixture {};

TEST_F(BrokenTables, MalformedPlaneTableMakesTheManagerUnconstructible) {
    const char* bad[] = {
        "not json",
        R"({"UIPlanes":[{"Plane":"Mian","Path":"UI/Main"}]})",
        R"({"UIPlanes":[{"Plane":"Main"}]})",
        R"({"UIPlanes":[{"Plane":"Main","Path":"a"},{"Plane":"Main","Path":"b"}]})",
        R"({"Planes":[]})",
    };
    EXPECT_THROW(UI_Manager::GetInstance(), std::runtime_error);  // no table at all
    for (const char* text : bad) {
        asset("File/Json/UIPlanes.json", text);
        EXPECT_ANY_THROW(UI_Manager::GetInstance()) << text;
        EXPECT_FALSE(UI_Manager::HasInstance());
    }
}

struct Scenes : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        for (const char* n : {"Load", "Choose", "JQ"})
            eng->scenes().add(n, [](engine::Scene&) {});
    }
    void load(std::optional<std::string> text) {
        args.notification = std::move(text);
        Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, args);
    }
};

TEST_F(Scenes, LoadSceneRemembersTheTargetAndLoadsTheLoadingScene) {
    load("JQ");
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "JQ");
    eng->step();
    EXPECT_EQ(eng->activeScene()->name(), "Load");
    load("19");
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "JQ");
    load("Choose");
    load("");
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "Choose");
}

TEST_F(Scenes, UnknownSceneNameIsLoggedAndNothingHappens) {
    load("Choose");
    auto before = Scene_Manager::GetInstance().async;
    load("jq");
    EXPECT_TRUE(logged(engine::LogLevel::Error, "jq场景不存在"));
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "Choose");
    EXPECT_EQ(Scene_Manager::GetInstance().async, before);
}

struct Settings : ShellFixture {};

TEST_F(Settings, GettersGiveDefaultsForMissingKeysWithoutWriting) {
    auto& gm = GameManager::GetInstance();
    EXPECT_EQ(gm.manager, 0u);
    EXPECT_FALSE(prefs().hasKey("Audio"));
    EXPECT_EQ(gm.GetAudio(), 1);
    EXPECT_FALSE(prefs().hasKey("Audio"));
    EXPECT_EQ(gm.GetEffect(), 1);
    EXPECT_EQ(gm.GetLanguage(), 0);
    EXPECT_EQ(gm.GetChoose(), "");
    EXPECT_EQ(gm.GetEarth(), 0);
    EXPECT_EQ(gm.GetQuestion(), 1);
    EXPECT_EQ(gm.GetAuth(), 0);
    prefs().setInt("Audio", 0);
    EXPECT_EQ(gm.GetAudio(), 0);
    EXPECT_EQ(prefs().size(), 1u);
    // Stored across runs: a new store over the same folder reads the same values.
    engine::Preferences again(data.path());
    EXPECT_EQ(again.getInt("Audio", -1), 0);
}

}  // namespace
