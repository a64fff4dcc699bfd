#include "ProvisioningFixture.h"
#include "app/ar/ImageTrackableEventHandler.h"
#include "tracker/ar/TurnOffRendering.h"

namespace {

struct TargetBindingTest : ProvisioningFixture {
    void loadLocal(const std::vector<std::string>& names) {
        storeLocal(names);
        boot();
        runFrames(3);
        ASSERT_TRUE(manager->m_isLoaded);
    }
};

TEST_F(TargetBindingTest, NumbersPickTheHolderOfTheirSet) {
    loadLocal({"1", "14", "15"});
    struct Case {
        const char* trackable;
        engine::Node* set;
        engine::Node* holder;
    };
    const Case cases[] = {
        {"1", firstSet, holder(manager->Earth1, 0)},
        {"14", firstSet, holder(manager->Earth1, 13)},
        {"15", secondSet, holder(manager->Earth2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trackable);
        tracker::ImageTarget* t = target(c.trackable);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->node().parent(), c.set);
        ASSERT_EQ(t->node().childCount(), 1u);
        EXPECT_EQ(&t->node().child(0), c.holder);
    }
    EXPECT_EQ(holder(manager->Earth1, 0)->name(), "A1");
    EXPECT_EQ(holder(manager->Earth1, 13)->name(), "A14");
    EXPECT_EQ(holder(manager->Earth2, 0)->name(), "B15");
    EXPECT_EQ(manager->Earth1.size(), 14u);
    EXPECT_EQ(manager->Earth2.size(), 14u);
}

TEST_F(TargetBindingTest, TargetsWithoutAHolderAreSkippedWithTheirFailureLogged) {
    secondSetHolders = 2;
    loadLocal({"0", "15", "16", "17", "abc", "3"});

    for (const char* bound : {"15", "16", "3"})
        EXPECT_EQ(target(bound)->node().childCount(), 1u) << bound;
    for (const char* skipped : {"0", "17", "abc"}) {
        SCOPED_TRACE(skipped);
        EXPECT_EQ(target(skipped)->node().parent(), nullptr);
        EXPECT_EQ(target(skipped)->node().childCount(), 0u);
    }
    EXPECT_TRUE(log.contains("image target \"0\" has no content holder: the first set holds 14"));
    EXPECT_TRUE(log.contains("image target \"17\" has no content holder: the second set holds 2"));
    EXPECT_TRUE(log.contains("\"abc\" is not a decimal integer"));
}

TEST_F(TargetBindingTest, EveryTargetGetsTheHandlerAndTurnOffAndIsNamedInTheEvent) {
    secondSetHolders = 1;
    loadLocal({"2", "abc", "15", "16"});
    const auto& behaviours = manager->GetImageTargetBehaviours();
    ASSERT_TRUE(behaviours.has_value());
    ASSERT_EQ(behaviours->size(), 4u);
    std::vector<std::string> names;
    for (const auto& ref : *behaviours) {
        engine::Node& n = ref->node();
        SCOPED_TRACE(n.name());
        EXPECT_EQ(n.getComponents<globelens::ImageTrackableEventHandler>().size(), 1u);
        EXPECT_EQ(n.getComponents<tracker::TurnOffRendering>().size(), 1u);
        names.push_back(n.name());
    }
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], names);
    EXPECT_EQ(raised[0], (std::vector<std::string>{"ImageTarget_2", "ImageTarget_abc",
                                                   "ImageTarget_15", "ImageTarget_16"}));
}

TEST_F(TargetBindingTest, AFoundTargetReachesTheCheckOfItsHolder) {
    loadLocal({"1", "15"});
    backend->setFound("15");
    runFrames(1);
    auto* second = holder(manager->Earth2, 0)->getComponent<RecordingCheck>();
    auto* first = holder(manager->Earth1, 0)->getComponent<RecordingCheck>();
    EXPECT_EQ(second->found, 1);
    EXPECT_EQ(first->found, 0);
    backend->setLost("15");
    runFrames(1);
    EXPECT_EQ(second->lost, 1);
}

TEST_F(TargetBindingTest, ASecondLocalLoadChangesNothing) {
    loadLocal({"1", "15"});
    tracker::ArDataset* dataset = manager->m_dataSet;
    manager->startRoutine("LoadDataSet", manager->LoadDataSet());
    runFrames(2);
    EXPECT_EQ(manager->m_dataSet, dataset);
    EXPECT_EQ(ar->objectTracker().datasets().size(), 1u);
    EXPECT_EQ(backend->activeDatasetPaths().size(), 1u);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(manager->Earth1.size(), 14u);
    EXPECT_EQ(target("1")->node().getComponents<globelens::ImageTrackableEventHandler>().size(),
              1u);
}

TEST_F(TargetBindingTest, ALaterSceneBindsItsHoldersToTheDatasetAlreadyActive) {
    loadLocal({"1", "15"});
    tracker::ArDataset* dataset = manager->m_dataSet;
    backend->setFound("1");
    runFrames(1);
    eng->loadScene("Tracking");
    runFrames(3);
    ASSERT_TRUE(manager->m_isLoaded);
    EXPECT_EQ(manager->m_dataSet, dataset);
    EXPECT_EQ(ar->objectTracker().datasets().size(), 1u);
    EXPECT_EQ(backend->activeDatasetPaths().size(), 1u);
    EXPECT_EQ(raised.size(), 2u);
    // The new scene has the targets, bound to its own holders, whose checks hear of them.
    for (const char* name : {"1", "15"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(target(name), nullptr);
        EXPECT_EQ(&target(name)->node().child(0),
                  holder(std::string(name) == "1" ? manager->Earth1 : manager->Earth2, 0));
    }
    EXPECT_EQ(holder(manager->Earth1, 0)->getComponent<RecordingCheck>()->found, 1);
    backend->setLost("1");
    runFrames(1);
    EXPECT_EQ(holder(manager->Earth1, 0)->getComponent<RecordingCheck>()->lost, 1);
}

TEST_F(TargetBindingTest, NewFilesReplaceTheActiveDatasetOnce) {
    loadLocal({"1", "15"});
    storeLocal({"1", "2", "15"});
    eng->loadScene("Tracking");
    runFrames(3);
    ASSERT_TRUE(manager->m_isLoaded);
    ASSERT_EQ(ar->objectTracker().datasets().size(), 1u);
    EXPECT_EQ(ar->objectTracker().datasets()[0], manager->m_dataSet);
    EXPECT_EQ(backend->activeDatasetPaths().size(), 1u);
    EXPECT_EQ(manager->m_dataSet->trackableNames().size(), 3u);
    ASSERT_NE(target("2"), nullptr);
    EXPECT_EQ(&target("2")->node().child(0), holder(manager->Earth1, 1));
    EXPECT_EQ(ar->imageTargets().size(), 3u);
}

TEST_F(TargetBindingTest, ASceneWhoseLoadFailedLeavesNoDatasetBehind) {
    storeLocal({"1"}, false);
    boot();
    runFrames(3);
    ASSERT_FALSE(manager->m_isLoaded);
    storeLocal({"1"}, false);  // it was moved aside
    eng->loadScene("Tracking");
    runFrames(3);
    EXPECT_EQ(ar->objectTracker().datasets().size(), 1u);
}

TEST(TargetNamesEvent, HandlersAddedAndRemovedWhileRaising) {
    globelens::TargetNamesEvent event;
    std::vector<std::string> calls;
    globelens::TargetNamesEvent::HandlerId second = 0;
    event.add([&](const auto& names) {
        calls.push_back("first " + names.at(0));
        event.remove(second);  // removed before its turn: not called
        event.add([&](const auto&) { calls.push_back("late"); });
    });
    second = event.add([&](const auto&) { calls.push_back("second"); });
    event.raise({"ImageTarget_1"});
    EXPECT_EQ(calls, std::vector<std::string>{"first ImageTarget_1"});
    calls.clear();
    event.raise({"x"});
    EXPECT_EQ(calls, (std::vector<std::string>{"first x", "late"}));
}

}  // namespace
