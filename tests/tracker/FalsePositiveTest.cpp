#include <gtest/gtest.h>

#include <cmath>

#include "Scenes.h"
#include "tracker/ImageTracker.h"

namespace {

// 1000 frames of pictures that are not targets must find nothing. Split into eight runs of
// 125 frames (one test each, to keep each run short): globe maps drawn like the targets but
// not in the dataset, moving in front of room-like clutter, noise and stripes.
class NoFalseTargets : public ::testing::TestWithParam<int> {};

TEST_P(NoFalseTargets, InFramesWithoutTargets) {
    const int part = GetParam();
    const int kind = part % 3;
    tracker::ImageTracker t;
    t.activateDataset(t.addDataset(scenes::quorvane()));
    int found = 0, checked = 0;
    for (int scene = 0; scene < 5; ++scene) {
        auto camera = scenes::clutteredCamera(kind, 7000 + 10 * part + scene);
        tracker::GlobeArtOptions art;
        art.seed = 9000 + 10 * part + scene;
        art.number = 1 + (scene * 3 + part) % 28;  // even the same numbers in the badge
        art.style = (scene + part) % 2 ? tracker::GlobeArtOptions::Style::Political
                                       : tracker::GlobeArtOptions::Style::Physical;
        const double tilt = 10.0 * ((scene + part) % 5);
        camera->addTarget(
            tracker::drawGlobeRegion(art), scenes::kTargetWidth, [tilt](std::uint64_t i) {
                const double s = static_cast<double>(i);
                return std::optional<tracker::Pose>(scenes::viewPose(0.15 + 0.1 * std::sin(s * 0.1),
                                                                     tilt, 3.0 * s, 2.0 * s,
                                                                     0.1 * std::sin(s * 0.2), 0.0));
            });
        tracker::SyntheticEffects effects;
        effects.noiseSigma = 2.0 + scene % 4;
        effects.blurSigma = 0.3 * (scene % 3);
        camera->setEffects(effects);
        for (std::uint64_t i = 0; i < 25; ++i) {
            for (const tracker::TargetEvent& e : t.processFrame(camera->render(i))) {
                ADD_FAILURE() << "found '" << e.name << "' in scene " << scene << ", frame " << i;
                ++found;
            }
            checked += t.lastFrameStats().candidates;
        }
    }
    EXPECT_EQ(found, 0);
    // The frames did give the checks something to reject.
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Tracker, NoFalseTargets, ::testing::Range(0, 8));

}  // namespace
