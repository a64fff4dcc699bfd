#include "ArFixture.h"
#include "engine/Log.h"

using Lines = std::vector<std::string>;

namespace {

using ArLifecycle = ArFixture;

TEST_F(ArLifecycle, InitialisedThenStartedFireOnceInOrder) {
    Lines lines;
    ar->addInitialisedHandler([&] { lines.push_back("initialised"); });
    ar->addStartedHandler([&] { lines.push_back("started"); });
    EXPECT_FALSE(ar->isInitialised());
    eng.step();
    EXPECT_EQ(lines, (Lines{"initialised", "started"}));
    EXPECT_TRUE(backend->cameraRunning());
    // Switching the AR camera off and on restarts the camera, not the engine.
    arCamera->setEnabled(false);
    arCamera->setEnabled(true);
    eng.run(3);
    EXPECT_EQ(backend->cameraStarts(), 2);
    EXPECT_EQ(lines, (Lines{"initialised", "started"}));

    // A handler added after the events hears of both at the next frame, once.
    ar->addInitialisedHandler([&] { lines.push_back("late initialised"); });
    ar->addStartedHandler([&] { lines.push_back("late started"); });
    EXPECT_EQ(lines.size(), 2u);
    eng.run(2);
    EXPECT_EQ(lines, (Lines{"initialised", "started", "late initialised", "late started"}));
}

TEST_F(ArLifecycle, StartedWaitsForTheArCameraAndHandlersMayRemoveThemselves) {
    arCamera->setEnabled(false);
    Lines lines;
    const auto gone = ar->addStartedHandler([&] { lines.push_back("removed"); });
    tracker::ArEngine::HandlerId self = 0;
    // Like a loader that only wants the first start.
    self = ar->addStartedHandler([&] {
        lines.push_back("once");
        ar->removeStartedHandler(self);
    });
    ar->addInitialisedHandler([&] { lines.push_back("initialised"); });
    EXPECT_TRUE(ar->removeStartedHandler(gone));
    EXPECT_FALSE(ar->removeStartedHandler(gone));
    eng.run(3);
    EXPECT_EQ(lines, (Lines{"initialised"}));
    EXPECT_FALSE(ar->isEnabled());
    EXPECT_FALSE(ar->isStarted());
    arCamera->setEnabled(true);
    EXPECT_TRUE(ar->isEnabled());
    eng.step();
    EXPECT_EQ(lines, (Lines{"initialised", "once"}));
}

TEST_F(ArLifecycle, CameraThatCannotOpenIsLoggedOnceAndTriedAgainWhenSwitched) {
    engine::ScopedLogCapture log;
    backend->setCameraAvailable(false);
    bool started = false;
    ar->addStartedHandler([&] { started = true; });
    eng.run(3);
    EXPECT_TRUE(ar->isInitialised());
    EXPECT_FALSE(started);
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "AR camera could not be started"));
    EXPECT_EQ(ar->cameraFailure(), tracker::ArEngine::CameraFailure::NotOpened);
    backend->setCameraAvailable(true);
    arCamera->setEnabled(false);
    EXPECT_EQ(ar->cameraFailure(), tracker::ArEngine::CameraFailure::None);
    arCamera->setEnabled(true);
    eng.step();
    EXPECT_TRUE(started);
    EXPECT_EQ(ar->cameraFailure(), tracker::ArEngine::CameraFailure::None);
}

TEST(ArLifecycleFailure, BackEndThatCannotInitialiseGivesNoEvents) {
    engine::Engine eng;
    auto backend = std::make_shared<tracker::ScriptedBackend>();
    backend->setInitialiseSucceeds(false);
    auto ar = std::make_shared<tracker::ArEngine>(backend);
    eng.addSystem(ar);
    eng.createNode("ARCamera").addComponent<tracker::ArCamera>();
    bool any = false;
    ar->addInitialisedHandler([&] { any = true; });
    ar->addStartedHandler([&] { any = true; });
    engine::ScopedLogCapture log;
    eng.run(3);
    EXPECT_FALSE(any);
    EXPECT_FALSE(backend->cameraRunning());
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "AR engine could not be initialised"));
    EXPECT_EQ(ar->cameraFailure(), tracker::ArEngine::CameraFailure::NotOpened);
}

TEST_F(ArLifecycle, PauseStopsTheCameraAndResumeNeedsTheFocusModeAgain) {
    Lines lines;
    // The app's camera component: continuous autofocus on start and on each resume.
    ar->addStartedHandler([&] { ar->setFocusMode(tracker::FocusMode::ContinuousAuto); });
    ar->addPauseHandler([&](bool paused) {
        lines.push_back(paused ? "pause" : "resume");
        lines.push_back(backend->cameraRunning() ? "camera on" : "camera off");
        if (!paused)
            ar->setFocusMode(tracker::FocusMode::ContinuousAuto);
    });
    eng.step();
    EXPECT_EQ(backend->focusMode(), tracker::FocusMode::ContinuousAuto);
    ar->setPaused(true);
    ar->setPaused(true);                                                 // no change, no news
    EXPECT_FALSE(ar->setFocusMode(tracker::FocusMode::ContinuousAuto));  // no camera
    eng.step();
    EXPECT_FALSE(backend->cameraRunning());
    ar->setPaused(false);
    EXPECT_EQ(lines, (Lines{"pause", "camera off", "resume", "camera on"}));
    EXPECT_EQ(backend->focusMode(), tracker::FocusMode::ContinuousAuto);
    // Without the handler's help a restarted camera is back to its default mode.
    arCamera->setEnabled(false);
    arCamera->setEnabled(true);
    EXPECT_EQ(backend->focusMode(), tracker::FocusMode::Normal);
    EXPECT_FALSE(ar->setFocusMode(tracker::FocusMode::Macro));  // not offered by this camera
}

}  // namespace
