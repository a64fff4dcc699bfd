#include "ArFixture.h"
#include "engine/Log.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SphereCollider.h"
#include "tracker/ar/TurnOffRendering.h"

using engine::Vec3;
using Lines = std::vector<std::string>;
using tracker::TrackedPose;

namespace {

class TrackingEvents : public ArFixture {
  protected:
    TrackingEvents() {
        eng.step();  // initialised and started
        loadGlobe();
        one = target("1");
        two = target("2");
        one->node().addComponent<EventLog>(lines, "1");
        two->node().addComponent<EventLog>(lines, "2");
    }

    Lines lines;
    tracker::ImageTarget* one = nullptr;
    tracker::ImageTarget* two = nullptr;
};

TEST_F(TrackingEvents, ScriptedFoundAndLostReachTheHandlerOnce) {
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->node().name(), "ImageTarget_1");
    // Lost without found does nothing.
    backend->setLost("1");
    eng.step();
    EXPECT_TRUE(lines.empty());

    backend->setFound("1");
    eng.step();
    eng.step();  // still in view: no repeat
    EXPECT_EQ(lines, (Lines{"1 found"}));
    EXPECT_TRUE(one->isFound());
    EXPECT_FALSE(two->isFound());
    backend->setFound("2", {}, tracker::TrackingStatus::Limited);  // limited counts as found
    backend->setLost("1");
    eng.step();
    backend->setLost("2");
    eng.step();
    EXPECT_EQ(lines, (Lines{"1 found", "1 lost", "2 found", "2 lost"}));
    // Found again after lost is a new event.
    backend->setFound("1");
    eng.step();
    EXPECT_EQ(lines.back(), "1 found");
}

TEST_F(TrackingEvents, FoundTargetFollowsItsPoseRelativeToTheArCamera) {
    cameraNode->transform().setLocalPosition({1, 0, 0});
    cameraNode->transform().setLocalEulerAngles({0, 90, 0});  // looking along world +x
    cameraNode->transform().setLocalScale({3, 3, 3});         // a camera's scale is ignored
    const TrackedPose pose{{0, 0.5f, 2}, engine::Quat::fromEuler({-90, 0, 0})};
    backend->setFound("1", pose);
    eng.step();
    EXPECT_TRUE(engine::nearlyEqual(one->node().transform().position(), {3, 0.5f, 0}, 1e-4f));
    // The target's up now points back at the camera.
    EXPECT_TRUE(engine::nearlyEqual(one->node().transform().up(), {-1, 0, 0}, 1e-4f));
    backend->setFound("1", {{0, 0, 4}, {}});
    eng.step();
    EXPECT_TRUE(engine::nearlyEqual(one->node().transform().position(), {5, 0, 0}, 1e-4f));
    EXPECT_TRUE(engine::nearlyEqual(one->pose().position, {0, 0, 4}));
    // Once lost, the node stays where it was last seen.
    backend->setLost("1");
    eng.step();
    EXPECT_TRUE(engine::nearlyEqual(one->node().transform().position(), {5, 0, 0}, 1e-4f));
}

TEST_F(TrackingEvents, ArCameraOffReportsNothing) {
    auto picture = std::make_shared<tracker::CameraPicture>();
    picture->width = 4;
    picture->height = 2;
    picture->pixels.assign(24, 128);
    backend->setPicture(picture);
    backend->setFound("1");
    eng.step();
    ASSERT_TRUE(arCamera->latestPicture());
    EXPECT_EQ(arCamera->latestPicture()->width, 4);

    // Switching the camera off loses what it saw (once), then nothing is found however long.
    arCamera->setEnabled(false);
    EXPECT_FALSE(backend->cameraRunning());
    EXPECT_EQ(arCamera->latestPicture(), nullptr);
    backend->setFound("2");
    const int framesBefore = backend->framesProcessed();
    eng.run(5);
    EXPECT_EQ(lines, (Lines{"1 found", "1 lost"}));
    EXPECT_EQ(backend->framesProcessed(), framesBefore);

    arCamera->setEnabled(true);
    eng.step();
    EXPECT_EQ(lines, (Lines{"1 found", "1 lost", "1 found", "2 found"}));
    // Pausing is the same as switching off.
    ar->setPaused(true);
    eng.step();
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_FALSE(one->isFound());
    EXPECT_FALSE(two->isFound());
}

TEST_F(TrackingEvents, OnlyTargetsOfActiveDatasetsWhileTheTrackerRuns) {
    auto& tracker = ar->objectTracker();
    backend->setFound("9");  // in no dataset
    backend->setFound("1");
    tracker.stop();
    EXPECT_FALSE(backend->trackingRunning());
    eng.step();
    EXPECT_TRUE(lines.empty());
    tracker.start();
    eng.step();
    EXPECT_EQ(lines, (Lines{"1 found"}));
    tracker.stop();
    eng.step();
    EXPECT_EQ(lines, (Lines{"1 found", "1 lost"}));
    tracker.start();
    eng.step();
    auto* globe = tracker.activeDatasets().at(0);
    EXPECT_TRUE(tracker.deactivateDataset(*globe));
    eng.step();
    EXPECT_EQ(lines, (Lines{"1 found", "1 lost", "1 found", "1 lost"}));
    EXPECT_EQ(target("9"), nullptr);
}

TEST_F(TrackingEvents, DefaultReactionSwitchesContentUnlessOverridden) {
    // Target 1 keeps the default handler; target 2's handler overrides both notifications.
    one->node().destroy();
    eng.step();
    auto& node = eng.createNode("Target1");
    node.addComponent<tracker::ImageTarget>("1");
    auto& standIn = node.addComponent<engine::MeshRenderer>();
    node.addComponent<tracker::TurnOffRendering>();
    node.addComponent<tracker::TrackableEventHandler>();
    auto& holder = node.createChild("holder");
    auto& holderRenderer = holder.addComponent<engine::MeshRenderer>();
    auto& holderCollider = holder.addComponent<engine::SphereCollider>();
    auto& anchor = holder.createChild("anchor");
    anchor.setActive(false);
    auto& anchorRenderer = anchor.addComponent<engine::MeshRenderer>();
    holderRenderer.setEnabled(false);
    holderCollider.setEnabled(false);
    anchorRenderer.setEnabled(false);
    EXPECT_FALSE(standIn.enabled());

    auto& content2 = two->node().createChild("content").addComponent<engine::MeshRenderer>();
    content2.setEnabled(false);

    backend->setFound("1");
    backend->setFound("2");
    eng.step();
    EXPECT_TRUE(holderRenderer.enabled());
    EXPECT_TRUE(holderCollider.enabled());
    EXPECT_TRUE(anchorRenderer.enabled());  // inactive nodes too
    EXPECT_FALSE(standIn.enabled());        // the target's own node is left alone
    EXPECT_FALSE(content2.enabled());
    EXPECT_EQ(lines, (Lines{"2 found"}));

    backend->setAllLost();
    content2.setEnabled(true);
    eng.step();
    EXPECT_FALSE(holderRenderer.enabled());
    EXPECT_FALSE(holderCollider.enabled());
    EXPECT_FALSE(anchorRenderer.enabled());
    EXPECT_TRUE(content2.enabled());
}

TEST_F(TrackingEvents, FailingHandlerIsLoggedAndOthersStillHear) {
    class Failing : public tracker::TrackableEventHandler {
        void onTrackingFound() override { throw std::runtime_error("no anchor"); }
    };
    one->node().addComponent<Failing>();
    // Handlers on inactive nodes or switched off hear nothing.
    two->getComponent<EventLog>()->setEnabled(false);
    engine::ScopedLogCapture log;
    backend->setFound("1");
    backend->setFound("2");
    eng.step();
    EXPECT_EQ(lines, (Lines{"1 found"}));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].text.find("failed in onTrackingFound: no anchor"),
              std::string::npos);
}

TEST_F(TrackingEvents, ArCameraNodeCameraSeesThroughTheDevicesIntrinsicsWhileItRuns) {
    auto& view = cameraNode->addComponent<engine::Camera>();
    eng.step();
    EXPECT_FALSE(view.pictureIntrinsics());  // the back end does not know them
    const engine::CameraIntrinsics k{{640, 480}, 500, 500, 320, 240};
    backend->setIntrinsics(k);
    eng.step();
    EXPECT_EQ(view.pictureIntrinsics(), k);
    EXPECT_FLOAT_EQ(view.fieldOfView(), 60);  // kept for when the picture goes
    // Switched off, the camera shows no picture and its view is its own again.
    cameraNode->getComponent<tracker::ArCamera>()->setEnabled(false);
    EXPECT_FALSE(view.pictureIntrinsics());
    cameraNode->getComponent<tracker::ArCamera>()->setEnabled(true);
    eng.step();
    EXPECT_EQ(view.pictureIntrinsics(), k);
    ar->setPaused(true);
    EXPECT_FALSE(view.pictureIntrinsics());
}

}  // namespace
