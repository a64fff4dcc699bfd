#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

#include "Scenes.h"
#include "tracker/ImageTracker.h"

namespace {

using tracker::ImageTracker;
using tracker::TargetEvent;

ImageTracker quorvaneTracker() {
    ImageTracker t;
    t.activateDataset(t.addDataset(scenes::quorvane()));
    return t;
}

// Runs `frames` frames; returns the index of the frame with the Found event for `name` (-1 if
// none) and fails on any other target being found.
int foundAt(ImageTracker& t, tracker::SyntheticCamera& camera, const std::string& name, int frames,
            tracker::Pose* pose = nullptr) {
    for (int i = 0; i < frames; ++i) {
        for (const TargetEvent& e : t.processFrame(camera.render(static_cast<std::uint64_t>(i)))) {
            EXPECT_EQ(e.name, name) << "a target that is not in view was found";
            if (e.kind == TargetEvent::Kind::Found && e.name == name) {
                if (pose) {
                    *pose = e.pose;
                }
                return i;
            }
        }
    }
    return -1;
}

struct View {
    double tilt;
    bool degraded;  // noise and defocus
    int variant;    // target, background, tilt direction, roll and position
};

std::unique_ptr<tracker::SyntheticCamera> viewCamera(const View& v, std::size_t index, int& number,
                                                     tracker::Pose& truth) {
    number = 1 + static_cast<int>((index * 11) % scenes::kTargets);
    auto camera = scenes::clutteredCamera(v.variant, 100 + index);
    truth = scenes::viewPose(0.10, v.tilt, 35.0 + 70.0 * v.variant, 25.0 + 110.0 * v.variant,
                             0.1 * (v.variant % 3 - 1), 0.05 * (v.variant % 2));
    camera->addTarget(scenes::targetPicture(number), scenes::kTargetWidth,
                      [truth](std::uint64_t) { return std::optional<tracker::Pose>(truth); });
    if (v.degraded) {
        tracker::SyntheticEffects effects;
        effects.noiseSigma = 6.0;
        effects.blurSigma = 1.2;
        camera->setEffects(effects);
    }
    return camera;
}

// A target covering a tenth of the frame is found on the second frame (detected on the first,
// confirmed by following it into the second), clean or noisy and blurred, at every tilt up to
// 45 degrees (all but rare views; the benchmark reports the measured share). At 60 degrees the
// plain search rarely gets enough matches and the search through tilted views of the frame
// has to find it; there at least eight in ten views are found that fast, and held still, nine
// in ten within eight frames (the benchmark measures about 94% over 200 views).
TEST(Detection, FindsATargetCoveringATenthOfTheFrameWithinTwoFrames) {
    std::vector<View> views;
    for (double tilt : {0.0, 30.0, 45.0, 60.0}) {
        for (bool degraded : {false, true}) {
            for (int variant = 0; variant < 5; ++variant) {
                views.push_back({tilt, degraded, variant});
            }
        }
    }
    // Held still, a view the first two frames miss is looked at again by the periodic search
    // through tilted views.
    constexpr int kPatience = 8;
    std::map<double, int> found, foundLater, total;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const View& v = views[i];
        int number = 0;
        tracker::Pose truth;
        auto camera = viewCamera(v, i, number, truth);
        SCOPED_TRACE("target " + std::to_string(number) + ", tilt " + std::to_string(v.tilt) +
                     (v.degraded ? ", noisy and blurred" : ", clean") + ", variant " +
                     std::to_string(v.variant));
        ImageTracker t = quorvaneTracker();
        const int at = foundAt(t, *camera, std::to_string(number), kPatience);
        EXPECT_NE(at, 0) << "found on a single frame";
        if (v.tilt <= 30.0) {
            EXPECT_EQ(at, 1);
        }
        found[v.tilt] += at == 1 ? 1 : 0;
        foundLater[v.tilt] += at > 0 ? 1 : 0;
        ++total[v.tilt];
    }
    for (const auto& [tilt, n] : total) {
        std::printf("tilt %2.0f: found within two frames in %d of %d views, within %d in %d\n",
                    tilt, found[tilt], n, kPatience, foundLater[tilt]);
    }
    EXPECT_GE(found[45.0] * 10, total[45.0] * 9);
    EXPECT_GE(found[60.0] * 10, total[60.0] * 8);
    EXPECT_EQ(foundLater[45.0], total[45.0]);
    EXPECT_GE(foundLater[60.0] * 10, total[60.0] * 9);
}

// Poses at the Found event and after a second of tracking, against the rendered truth.
TEST(Detection, PoseMatchesTheRenderedView) {
    double worstTranslation = 0.0, worstRotation = 0.0;
    int n = 0;
    for (int k = 0; k < 8; ++k) {
        const double tilt = 10.0 + 6.0 * k;
        const tracker::Pose truth =
            scenes::viewPose(0.2, tilt, 40.0 * k, 30.0 * k, 0.05 * (k % 3 - 1), 0.0);
        auto camera = scenes::clutteredCamera(k, 300 + k);
        const int number = 1 + (k * 5) % scenes::kTargets;
        camera->addTarget(scenes::targetPicture(number), scenes::kTargetWidth,
                          [truth](std::uint64_t) { return std::optional<tracker::Pose>(truth); });
        tracker::SyntheticEffects effects;
        effects.noiseSigma = 3.0;
        camera->setEffects(effects);
        ImageTracker t = quorvaneTracker();
        tracker::Pose atFound;
        ASSERT_EQ(foundAt(t, *camera, std::to_string(number), 2, &atFound), 1) << "tilt " << tilt;
        for (int i = 2; i < 32; ++i) {
            t.processFrame(camera->render(static_cast<std::uint64_t>(i)));
        }
        const auto state = t.targetState(std::to_string(number));
        ASSERT_TRUE(state);
        for (const tracker::Pose& p : {atFound, state->pose}) {
            const scenes::PoseError e = scenes::poseError(p, truth);
            SCOPED_TRACE("tilt " + std::to_string(tilt));
            EXPECT_LT(e.translation, 0.03);
            EXPECT_LT(e.rotationDegrees, 4.0);
            worstTranslation = std::max(worstTranslation, e.translation);
            worstRotation = std::max(worstRotation, e.rotationDegrees);
            ++n;
        }
        // The corners are where the picture's corners were drawn.
        const auto corner =
            camera->project(0, 0, -0.5 * scenes::kTargetWidth, -0.5 * scenes::kTargetHeight);
        ASSERT_TRUE(corner);
        EXPECT_NEAR(state->corners[0][0], (*corner)[0], 3.0);
        EXPECT_NEAR(state->corners[0][1], (*corner)[1], 3.0);
    }
    std::printf(
        "pose error over %d poses: translation <= %.2f%% of the distance, rotation <= %.2f deg\n",
        n, 100 * worstTranslation, worstRotation);
}

// The targets are glued onto a 30 cm globe: the picture is wrapped onto a sphere of 15 cm
// radius. It must still be found, and held while the globe turns under the camera.
class OnGlobe : public ::testing::TestWithParam<bool> {};

TEST_P(OnGlobe, FindsAndHoldsATargetOnA30cmGlobe) {
    constexpr double kRadius = 0.15;
    for (int number : {4, 19}) {
        SCOPED_TRACE("target " + std::to_string(number));
        auto camera = scenes::clutteredCamera(number, 500 + number);
        // The globe turns by up to 50 degrees each way at 20 degrees per second.
        const auto path = [](std::uint64_t i) {
            const double angle =
                50.0 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 90.0);
            return std::optional<tracker::Pose>(
                scenes::viewPose(0.15, std::abs(angle), angle < 0 ? 180.0 : 0.0, 10.0));
        };
        camera->addTarget(scenes::targetPicture(number), scenes::kTargetWidth, path, kRadius);
        tracker::SyntheticEffects effects;
        effects.noiseSigma = 3.0;
        effects.blurSigma = 0.7;
        camera->setEffects(effects);
        tracker::TrackerConfig config;
        config.surfaceRadius = GetParam() ? kRadius : 0.0;
        ImageTracker t(config);
        t.activateDataset(t.addDataset(scenes::quorvane()));
        int lost = 0;
        double worstTranslation = 0.0;
        std::vector<double> rotations;
        ASSERT_EQ(foundAt(t, *camera, std::to_string(number), 2), 1);
        for (std::uint64_t i = 2; i < 120; ++i) {
            for (const TargetEvent& e : t.processFrame(camera->render(i))) {
                lost += e.kind == TargetEvent::Kind::Lost ? 1 : 0;
            }
            const auto state = t.targetState(std::to_string(number));
            ASSERT_TRUE(state) << "frame " << i;
            const scenes::PoseError e = scenes::poseError(state->rawPose, *path(i));
            worstTranslation = std::max(worstTranslation, e.translation);
            rotations.push_back(e.rotationDegrees);
        }
        EXPECT_EQ(lost, 0);
        // The pose is that of the tangent plane at the picture's centre. With the flat model
        // its position holds to a few percent and its orientation usually to a few degrees,
        // but near head-on views the bulge reads as a tilt, so only the median is held to
        // that. Knowing the radius, the followed points are fitted on the sphere itself and
        // every frame holds.
        std::sort(rotations.begin(), rotations.end());
        const double median = rotations[rotations.size() / 2];
        EXPECT_LT(worstTranslation, 0.06);
        EXPECT_LT(median, 10.0);
        if (GetParam()) {
            EXPECT_LT(worstTranslation, 0.03);
            EXPECT_LT(median, 2.0);
            EXPECT_LT(rotations.back(), 8.0);
        }
        std::printf(
            "15 cm sphere, %s: target %d held 120 frames; translation <= %.1f%%, rotation median "
            "%.1f, "
            "worst %.1f deg\n",
            GetParam() ? "known radius" : "flat model", number, 100 * worstTranslation, median,
            rotations.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Detection, OnGlobe, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "KnownRadius" : "FlatModel"; });

}  // namespace
