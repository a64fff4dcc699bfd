#include <gtest/gtest.h>

#include "Fresh.h"
#include "app/core/BranchIds.h"
#include "app/shell/Scene_Manager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "testsupport/DuringFrame.h"

using namespace globelens;

// Bare managers named like real areas: the id comes from the class name alone.
namespace bare {
class JQManager final : public Manager<JQManager> {
    friend class Manager<JQManager>;
    JQManager() = default;
};
class TQManager final : public Manager<TQManager> {
    friend class Manager<TQManager>;
    TQManager() = default;
};
using JQBase = MemberBase<JQManager>;
}  // namespace bare
using bare::JQBase;
using bare::JQManager;
using bare::TQManager;

// Not a ManagerId enumerator, so it cannot be made.
class StrayManager final : public Manager<StrayManager> {
    friend class Manager<StrayManager>;
    StrayManager() = default;
};

// Fails its first construction, as a manager with a broken table would.
namespace flaky {
int g_attempts = 0;
class MainManager final : public Manager<MainManager> {
    friend class Manager<MainManager>;
    MainManager() {
        if (g_attempts++ == 0)
            throw std::runtime_error("table broken");
    }
};
}  // namespace flaky

namespace {

struct Managers : Fresh {};

TEST_F(Managers, SingletonsCarryTheIdOfTheirClassName) {
    auto& jq = JQManager::GetInstance();
    EXPECT_EQ(&jq, &JQManager::GetInstance());
    EXPECT_EQ(jq.manager, 1200u);
    EXPECT_EQ(TQManager::GetInstance().manager, 1800u);
    EXPECT_EQ(Scene_Manager::GetInstance().manager, 100u);
    EXPECT_THROW(StrayManager::GetInstance(), UnknownManagerError);
    EXPECT_THROW(StrayManager::GetInstance(), UnknownManagerError);
}

TEST_F(Managers, FailedConstructionLeavesNoInstanceAndIsRetried) {
    flaky::g_attempts = 0;
    EXPECT_THROW(flaky::MainManager::GetInstance(), std::runtime_error);
    EXPECT_FALSE(flaky::MainManager::HasInstance());
    EXPECT_EQ(flaky::MainManager::GetInstance().manager, 400u);
}

TEST_F(Managers, MessagesGoUnderTheManagersOwnId) {
    engine::ScopedLogCapture log;
    EventArgsExample args;
    auto& jq = JQManager::GetInstance();
    jq.SendMsg(BranchID_JQManager::CameraCheck, args);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "1200 3事件不存在"));
    jq.CloseMsg(3);
    // Closing 1203 silences the key once a handler exists.
    int calls = 0;
    static const char op = 0;
    jq.RegistMsg(3, NoticeDelegate::fromCallable(jq, &op, [&](Notice&) { ++calls; }));
    jq.SendMsg(3, args);
    EXPECT_EQ(calls, 0);
    jq.OpenMsg(BranchID_JQManager::CameraCheck);
    jq.SendMsg(3, args);
    EXPECT_EQ(calls, 1);
}

struct Members : Fresh {
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
    void TearDown() override {
        eng.reset();  // members unregister while the managers still exist
        Fresh::TearDown();
    }
};

TEST_F(Members, FirstEnabledWinsAndOnlyItsOwnDestructionRemovesTheName) {
    auto& first = eng->createNode("JQEarth");
    first.addComponent<JQBase>();
    auto& second = eng->createNode("JQEarth");
    second.addComponent<JQBase>();
    auto& jq = JQManager::GetInstance();
    EXPECT_EQ(jq.GetGameObject("JQEarth"), &first);
    eng->destroy(second);
    EXPECT_EQ(jq.GetGameObject("JQEarth"), &first);
    auto& third = eng->createNode("JQEarth");
    third.addComponent<JQBase>();
    eng->destroy(first);
    EXPECT_EQ(jq.GetGameObject("JQEarth"), nullptr);
    third.setActive(false);
    third.setActive(true);  // re-enabling registers again
    EXPECT_EQ(jq.GetGameObject("JQEarth"), &third);
}

// What a plane pushed again in one frame does: the new instance registers while the old one
// is marked for destruction at the end of the frame.
TEST_F(Members, ASuccessorMadeInTheFrameItsPredecessorGoesKeepsTheName) {
    auto& old = eng->createNode("JQPanel");
    old.addComponent<JQBase>();
    old.createChild("JQShowPanel").addComponent<JQBase>();
    engine::Node* made = nullptr;
    testsupport::duringFrame(*eng, [&] {
        old.destroy();
        made = &eng->createNode("JQPanel");
        made->addComponent<JQBase>();
        made->createChild("JQShowPanel").addComponent<JQBase>();
    });
    auto& jq = JQManager::GetInstance();
    EXPECT_EQ(jq.GetGameObject("JQPanel"), made);
    EXPECT_EQ(jq.GetGameObject("JQShowPanel"), made->findChild("JQShowPanel"));
}

TEST_F(Members, RenamedMemberStaysUnderItsOldName) {
    auto& n = eng->createNode("JQARObjs");
    n.addComponent<JQBase>();
    n.setName("Renamed");
    auto& jq = JQManager::GetInstance();
    EXPECT_EQ(jq.GetGameObject("JQARObjs"), &n);
    eng->destroy(n);
    // The destroy hook removed "Renamed", which was never there; the old entry is stale and
    // reads as absent.
    EXPECT_EQ(jq.GetAllGamgobject().count("JQARObjs"), 1u);
    EXPECT_EQ(jq.GetGameObject("JQARObjs"), nullptr);
}

TEST_F(Members, DisabledMemberIsStillFound) {
    auto& n = eng->createNode("JQPanel");
    auto& base = n.addComponent<JQBase>();
    base.setEnabled(false);
    n.setActive(false);
    EXPECT_EQ(JQManager::GetInstance().GetGameObject("JQPanel"), &n);
}

}  // namespace
