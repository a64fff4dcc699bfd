#include <gtest/gtest.h>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "CvBridge.h"
#include "Scenes.h"
#include "tracker/ImageTracker.h"

namespace {

// A frame as a lens with `distortion` would have shown it: each output pixel takes the
// undistorted frame's pixel its ray belongs to.
tracker::Frame distort(const tracker::Frame& frame, const tracker::Intrinsics& k) {
    const cv::Mat camera = (cv::Mat_<double>(3, 3) << k.fx, 0, k.cx, 0, k.fy, k.cy, 0, 0, 1);
    const int w = frame.image.width(), h = frame.image.height();
    std::vector<cv::Point2f> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    std::vector<cv::Point2f> ideal;
    cv::undistortPoints(pixels, ideal, camera, k.distortion, cv::noArray(), camera);
    const cv::Mat map = cv::Mat(ideal).reshape(2, h);
    cv::Mat out;
    cv::remap(tracker::wrapView(frame.image.view()), out, map, cv::noArray(), cv::INTER_LINEAR,
              cv::BORDER_REPLICATE);
    tracker::Frame distorted = frame;
    distorted.image = tracker::imageFromMat(out);
    return distorted;
}

// A target near the edge of a wide lens's picture, where the barrel bends it most: with the
// lens's distortion given, the pose is as good as through an undistorted lens; without it, the
// pose is off.
TEST(CameraModel, LensDistortionIsUndoneForThePoseWhereItIsGiven) {
    tracker::Intrinsics lens = tracker::Intrinsics::fromFieldOfView(640, 480, 60.0);
    lens.distortion = {-0.3, 0.1, 0.0, 0.0, 0.0};
    const tracker::Pose truth = scenes::viewPose(0.12, 25.0, 30.0, 10.0, 0.22, 0.12);
    auto camera = scenes::clutteredCamera(1, 7);
    camera->addTarget(scenes::targetPicture(3), scenes::kTargetWidth,
                      [truth](std::uint64_t) { return std::optional<tracker::Pose>(truth); });

    scenes::PoseError errors[2]{};
    for (const bool given : {true, false}) {
        tracker::TrackerConfig config;
        config.intrinsics = lens;
        if (!given) {
            config.intrinsics.distortion.clear();
        }
        tracker::ImageTracker t(config);
        t.activateDataset(t.addDataset(scenes::quorvane()));
        for (std::uint64_t i = 0; i < 20; ++i) {
            t.processFrame(distort(camera->render(i), lens));
        }
        const auto state = t.targetState("3");
        ASSERT_TRUE(state) << (given ? "with" : "without") << " the distortion";
        errors[given ? 0 : 1] = scenes::poseError(state->rawPose, truth);
    }
    EXPECT_LT(errors[0].translation, 0.01);
    EXPECT_LT(errors[0].rotationDegrees, 1.5);
    EXPECT_GT(errors[1].translation, 3 * errors[0].translation);
    std::printf(
        "pose off by %.2f%% and %.2f deg with the distortion, %.2f%% and %.2f deg without\n",
        100 * errors[0].translation, errors[0].rotationDegrees, 100 * errors[1].translation,
        errors[1].rotationDegrees);
}

// A model made at twice the frames' size: scaled to them, the distance comes out right (it
// would be twice the true one unscaled).
TEST(CameraModel, IntrinsicsForAnotherPictureSizeAreScaledToTheFrames) {
    const tracker::Pose truth = scenes::viewPose(0.15, 20.0, 60.0, 0.0);
    auto camera = scenes::clutteredCamera(2, 5);
    camera->addTarget(scenes::targetPicture(5), scenes::kTargetWidth,
                      [truth](std::uint64_t) { return std::optional<tracker::Pose>(truth); });
    tracker::TrackerConfig config;
    config.intrinsics = tracker::Intrinsics::fromFieldOfView(1280, 960, 60.0);
    tracker::ImageTracker t(config);
    t.activateDataset(t.addDataset(scenes::quorvane()));
    for (std::uint64_t i = 0; i < 4; ++i) {
        t.processFrame(camera->render(i));
    }
    const auto state = t.targetState("5");
    ASSERT_TRUE(state);
    EXPECT_LT(scenes::poseError(state->rawPose, truth).translation, 0.01);
}

}  // namespace
