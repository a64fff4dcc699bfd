#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "Scenes.h"
#include "tracker/ImageTracker.h"

namespace {

using tracker::ImageTracker;
using tracker::TargetEvent;

struct Recorded {
    TargetEvent::Kind kind;
    std::string name;
    std::uint64_t frame;
};

// A tracker on the committed dataset that records every event of a run.
class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        id_ = tracker_.addDataset(scenes::quorvane());
        tracker_.activateDataset(id_);
        tracker_.setEventCallback([this](const TargetEvent& e) {
            callbackEvents_.push_back({e.kind, e.name, e.frameIndex});
        });
    }
    void run(tracker::SyntheticCamera& camera, std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t i = from; i < to; ++i) {
            for (const TargetEvent& e : tracker_.processFrame(camera.render(i))) {
                events_.push_back({e.kind, e.name, e.frameIndex});
            }
        }
    }
    int count(TargetEvent::Kind kind, const std::string& name) const {
        int n = 0;
        for (const Recorded& r : events_) {
            n += r.kind == kind && r.name == name ? 1 : 0;
        }
        return n;
    }
    std::optional<std::uint64_t> first(TargetEvent::Kind kind, const std::string& name) const {
        for (const Recorded& r : events_) {
            if (r.kind == kind && r.name == name) {
                return r.frame;
            }
        }
        return std::nullopt;
    }
    static tracker::SyntheticCamera::PosePath still(const tracker::Pose& pose) {
        return [pose](std::uint64_t) { return std::optional<tracker::Pose>(pose); };
    }

    ImageTracker tracker_;
    tracker::DatasetId id_ = 0;
    std::vector<Recorded> events_;
    std::vector<Recorded> callbackEvents_;
};

TEST_F(Lifecycle, LostWithinAFewFramesAfterTheTargetLeaves) {
    auto camera = scenes::clutteredCamera(1, 11);
    // Slides to the right by 2% of the distance per frame from frame 20 on.
    camera->addTarget(scenes::targetPicture(7), scenes::kTargetWidth, [](std::uint64_t i) {
        const double shift = i < 20 ? 0.0 : 0.02 * static_cast<double>(i - 20);
        return std::optional<tracker::Pose>(scenes::viewPose(0.15, 20.0, 90.0, 5.0, shift, 0.0));
    });
    run(*camera, 0, 20);
    ASSERT_EQ(first(TargetEvent::Kind::Found, "7"), 1u);
    // The last frame in which any part of the picture is drawn.
    std::uint64_t gone = 20;
    while (camera->project(0, gone + 1, -0.5 * scenes::kTargetWidth, 0.0).value()[0] < 640.0) {
        ++gone;
    }
    run(*camera, 20, gone + 10);
    const auto lost = first(TargetEvent::Kind::Lost, "7");
    ASSERT_TRUE(lost);
    EXPECT_LE(*lost, gone + 1 + static_cast<std::uint64_t>(tracker_.config().framesToLose));
    // Held while most of it was still in view.
    EXPECT_GT(*lost, gone - 8);
    EXPECT_EQ(count(TargetEvent::Kind::Lost, "7"), 1);
    EXPECT_FALSE(tracker_.targetState("7"));
}

// Hysteresis: one frame with the target neither finds it, one frame without it does not lose it.
TEST_F(Lifecycle, ASingleFrameNeitherFindsNorLoses) {
    const tracker::Pose pose = scenes::viewPose(0.2, 25.0, 30.0, 40.0);
    auto camera = scenes::clutteredCamera(2, 12);
    camera->addTarget(scenes::targetPicture(12), scenes::kTargetWidth, [pose](std::uint64_t i) {
        // In view on frame 3 only, then from frame 10 on except frame 20.
        const bool shown = i == 3 || (i >= 10 && i != 20);
        return shown ? std::optional<tracker::Pose>(pose) : std::nullopt;
    });
    run(*camera, 0, 10);
    EXPECT_EQ(count(TargetEvent::Kind::Found, "12"), 0);
    run(*camera, 10, 30);
    EXPECT_EQ(first(TargetEvent::Kind::Found, "12"), 11u);
    EXPECT_EQ(count(TargetEvent::Kind::Found, "12"), 1);
    EXPECT_EQ(count(TargetEvent::Kind::Lost, "12"), 0);
    ASSERT_TRUE(tracker_.targetState("12"));
    EXPECT_EQ(tracker_.targetState("12")->missedFrames, 0);
}

// Two frames find a target, and the first may come before its detection: with the dataset
// armed only from frame 5 (as when it loads while the camera runs), a target already in view
// is followed back into frame 4 and found on frame 5; one that only comes into view on frame 5
// is found on frame 6.
TEST_F(Lifecycle, ATargetDetectedLateIsFoundAtOnceWhenTheFrameBeforeShowedIt) {
    const tracker::Pose pose = scenes::viewPose(0.15, 20.0, 30.0, 10.0);
    for (const bool shownBefore : {true, false}) {
        SCOPED_TRACE(shownBefore ? "in view before" : "absent before");
        ImageTracker t;
        const tracker::DatasetId id = t.addDataset(scenes::quorvane());
        auto camera = scenes::clutteredCamera(1, 21);
        camera->addTarget(scenes::targetPicture(9), scenes::kTargetWidth, [&](std::uint64_t i) {
            return shownBefore || i >= 5 ? std::optional<tracker::Pose>(pose) : std::nullopt;
        });
        std::optional<std::uint64_t> found;
        for (std::uint64_t i = 0; i < 10 && !found; ++i) {
            if (i == 5) {
                t.activateDataset(id);
            }
            for (const TargetEvent& e : t.processFrame(camera->render(i))) {
                EXPECT_EQ(e.name, "9");
                found = e.frameIndex;
            }
        }
        EXPECT_EQ(found, shownBefore ? 5u : 6u);
    }
}

// A cut: the picture in front of the camera is replaced by another target at the same place.
// The followed target must be given up within the hysteresis and the new one found.
TEST_F(Lifecycle, ATargetSwappedForAnotherIsLostAndTheNewOneFound) {
    struct Cut {
        int before;
        int after;
        double tilt;
        double noise;
    };
    // 2 and 3 are alike enough that the followed points stay put across the cut.
    for (const Cut& cut : {Cut{5, 18, 10.0, 0.0}, Cut{14, 27, 35.0, 3.0}, Cut{2, 3, 20.0, 0.0},
                           Cut{2, 3, 40.0, 6.0}}) {
        const std::string before = std::to_string(cut.before), after = std::to_string(cut.after);
        SCOPED_TRACE(before + " swapped for " + after);
        events_.clear();
        tracker_.stop();
        tracker_.start();
        constexpr std::uint64_t kCut = 20;
        const tracker::Pose pose = scenes::viewPose(0.2, cut.tilt, 30.0, 10.0);
        auto camera = scenes::clutteredCamera(cut.before, 17);
        tracker::SyntheticEffects effects;
        effects.noiseSigma = cut.noise;
        effects.blurSigma = 0.2 * cut.noise;
        camera->setEffects(effects);
        camera->addTarget(scenes::targetPicture(cut.before), scenes::kTargetWidth,
                          [pose](std::uint64_t i) {
                              return i < kCut ? std::optional<tracker::Pose>(pose) : std::nullopt;
                          });
        camera->addTarget(scenes::targetPicture(cut.after), scenes::kTargetWidth,
                          [pose](std::uint64_t i) {
                              return i >= kCut ? std::optional<tracker::Pose>(pose) : std::nullopt;
                          });
        run(*camera, 0, kCut);
        ASSERT_EQ(first(TargetEvent::Kind::Found, before), 1u);
        run(*camera, kCut, kCut + 15);
        const auto lost = first(TargetEvent::Kind::Lost, before);
        ASSERT_TRUE(lost) << "still following the picture that was taken away";
        EXPECT_LT(*lost, kCut + static_cast<std::uint64_t>(tracker_.config().framesToLose));
        const auto found = first(TargetEvent::Kind::Found, after);
        ASSERT_TRUE(found);
        EXPECT_LE(*found, kCut + static_cast<std::uint64_t>(tracker_.config().framesToLose));
        EXPECT_EQ(count(TargetEvent::Kind::Lost, before), 1);
        EXPECT_EQ(count(TargetEvent::Kind::Found, after), 1);
        EXPECT_FALSE(tracker_.targetState(before));
        EXPECT_TRUE(tracker_.targetState(after));
    }
}

TEST_F(Lifecycle, FollowsTwoTargetsAtOnce) {
    auto camera = scenes::clutteredCamera(0, 13);
    const tracker::Pose left = scenes::viewPose(0.12, 20.0, 0.0, -10.0, -0.17, 0.0);
    const tracker::Pose right = scenes::viewPose(0.12, 30.0, 90.0, 15.0, 0.17, 0.02);
    camera->addTarget(scenes::targetPicture(3), scenes::kTargetWidth, still(left));
    camera->addTarget(scenes::targetPicture(22), scenes::kTargetWidth, still(right));
    run(*camera, 0, 30);
    EXPECT_EQ(first(TargetEvent::Kind::Found, "3"), 1u);
    EXPECT_EQ(first(TargetEvent::Kind::Found, "22"), 1u);
    EXPECT_EQ(events_.size(), 2u);
    const auto a = tracker_.targetState("3");
    const auto b = tracker_.targetState("22");
    ASSERT_TRUE(a && b);
    EXPECT_LT(scenes::poseError(a->pose, left).translation, 0.03);
    EXPECT_LT(scenes::poseError(b->pose, right).translation, 0.03);
    EXPECT_EQ(tracker_.trackedTargets().size(), 2u);
}

// While a target is followed, the others are searched for only every few frames; one that
// comes into view is still found soon.
TEST_F(Lifecycle, SearchesForOthersOnlyEveryFewFramesWhileTracking) {
    auto camera = scenes::clutteredCamera(1, 14);
    camera->addTarget(scenes::targetPicture(9), scenes::kTargetWidth,
                      still(scenes::viewPose(0.12, 15.0, 0.0, 0.0, -0.17, 0.0)));
    camera->addTarget(scenes::targetPicture(16), scenes::kTargetWidth, [](std::uint64_t i) {
        return i >= 40
                   ? std::optional<tracker::Pose>(scenes::viewPose(0.12, 15.0, 0.0, 0.0, 0.17, 0.0))
                   : std::nullopt;
    });
    int searched = 0;
    for (std::uint64_t i = 0; i < 40; ++i) {
        tracker_.processFrame(camera->render(i));
        searched += i >= 10 && tracker_.lastFrameStats().searched ? 1 : 0;
    }
    const int interval = tracker_.config().detectionInterval;
    EXPECT_EQ(searched, 30 / interval);
    run(*camera, 40, 60);
    const auto found = first(TargetEvent::Kind::Found, "16");
    ASSERT_TRUE(found);
    EXPECT_LE(*found, 40u + static_cast<std::uint64_t>(interval) + 1);
}

TEST_F(Lifecycle, SmoothedPoseJittersLessThanTheRawOne) {
    auto camera = scenes::clutteredCamera(2, 15);
    const tracker::Pose pose = scenes::viewPose(0.12, 35.0, 20.0, 0.0);
    camera->addTarget(scenes::targetPicture(25), scenes::kTargetWidth, still(pose));
    tracker::SyntheticEffects effects;
    effects.noiseSigma = 8.0;
    camera->setEffects(effects);
    run(*camera, 0, 10);
    double raw = 0.0, smooth = 0.0, rawAngle = 0.0, smoothAngle = 0.0;
    std::optional<tracker::TargetState> previous;
    for (std::uint64_t i = 10; i < 70; ++i) {
        tracker_.processFrame(camera->render(i));
        const auto s = tracker_.targetState("25");
        ASSERT_TRUE(s);
        if (previous) {
            raw += tracker::translationDistance(s->rawPose, previous->rawPose);
            smooth += tracker::translationDistance(s->pose, previous->pose);
            rawAngle += tracker::rotationDifferenceDegrees(s->rawPose, previous->rawPose);
            smoothAngle += tracker::rotationDifferenceDegrees(s->pose, previous->pose);
        }
        previous = s;
    }
    EXPECT_LT(smooth, 0.5 * raw);
    EXPECT_LT(smoothAngle, 0.5 * rawAngle);
}

TEST_F(Lifecycle, DeactivatingStoppingAndRestarting) {
    auto camera = scenes::clutteredCamera(0, 16);
    camera->addTarget(scenes::targetPicture(1), scenes::kTargetWidth,
                      still(scenes::viewPose(0.2, 10.0)));
    run(*camera, 0, 3);
    ASSERT_TRUE(tracker_.targetState("1"));

    const std::vector<TargetEvent> lost = tracker_.deactivateDataset(id_);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].kind, TargetEvent::Kind::Lost);
    EXPECT_TRUE(tracker_.trackableNames().empty());
    EXPECT_EQ(tracker_.trackableNames(id_).size(), 28u);
    run(*camera, 3, 6);
    EXPECT_FALSE(tracker_.targetState("1"));

    ASSERT_TRUE(tracker_.activateDataset(id_));
    run(*camera, 6, 9);
    EXPECT_TRUE(tracker_.targetState("1"));
    EXPECT_EQ(tracker_.stop().size(), 1u);
    EXPECT_FALSE(tracker_.running());
    run(*camera, 9, 12);
    EXPECT_FALSE(tracker_.targetState("1"));
    tracker_.start();
    run(*camera, 12, 15);
    EXPECT_TRUE(tracker_.targetState("1"));

    // The callback saw every event, including those of deactivation and stopping.
    EXPECT_EQ(callbackEvents_.size(), events_.size() + 2);
}

TEST_F(Lifecycle, OnlyTheTargetsSearchedForAreFoundAndFollowed) {
    auto camera = scenes::clutteredCamera(0, 16);
    camera->addTarget(scenes::targetPicture(1), scenes::kTargetWidth,
                      still(scenes::viewPose(0.2, 10.0)));
    run(*camera, 0, 3);
    ASSERT_TRUE(tracker_.targetState("1"));

    // The other globe's targets only: the followed one is lost at once and not found again.
    std::vector<std::string> second;
    for (int n = 15; n <= 28; ++n)
        second.push_back(std::to_string(n));
    const std::vector<TargetEvent> lost = tracker_.searchOnly(second);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].name, "1");
    run(*camera, 3, 9);
    EXPECT_FALSE(tracker_.targetState("1"));
    EXPECT_EQ(count(TargetEvent::Kind::Found, "1"), 1);

    tracker_.searchOnly(std::nullopt);
    run(*camera, 9, 12);
    EXPECT_TRUE(tracker_.targetState("1"));
}

TEST(TrackerDatasets, LoadFailuresAndUnknownIdsAreReported) {
    LogCapture log;
    ImageTracker t;
    EXPECT_FALSE(t.loadDataset("/nonexistent/Quorvane.xml"));
    EXPECT_TRUE(log.contains("cannot load dataset /nonexistent/Quorvane.xml"));
    EXPECT_FALSE(t.activateDataset(42));
    EXPECT_TRUE(t.deactivateDataset(42).empty());
    const auto id = t.loadDataset(GLOBELENS_ASSETS_DIR "/Tracking/Quorvane.xml");
    ASSERT_TRUE(id);
    EXPECT_FALSE(t.isActive(*id));
    EXPECT_TRUE(t.trackableNames().empty());
    ASSERT_TRUE(t.activateDataset(*id));
    const auto names = t.trackableNames();
    ASSERT_EQ(names.size(), 28u);
    EXPECT_EQ(names.front(), "1");
    EXPECT_EQ(names.back(), "28");
    EXPECT_TRUE(t.unloadDataset(*id));
    EXPECT_TRUE(t.trackableNames().empty());
    EXPECT_FALSE(t.dataset(*id));
}

}  // namespace
