#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "CvBridge.h"
#include "PointTracker.h"
#include "Scenes.h"
#include "Thumbnail.h"

namespace {

struct Seen {
    tracker::Pyramid pyramid;
    cv::Matx33d truth;  // picture pixels to frame pixels
    const tracker::TargetData* target;
};

// Target `number` in front of clutter at a 50 degree tilt, with where its picture truly lands.
Seen steepView(int number) {
    const tracker::TargetData* target = scenes::quorvane().find(std::to_string(number));
    auto camera = scenes::clutteredCamera(1, 40 + number);
    const tracker::Pose pose = scenes::viewPose(0.15, 50.0, 30.0, 20.0);
    camera->addTarget(scenes::targetPicture(number), scenes::kTargetWidth,
                      [pose](std::uint64_t) { return std::optional<tracker::Pose>(pose); });
    const tracker::Frame frame = camera->render(0);
    std::vector<cv::Point2f> picture, seen;
    const double w = target->pictureWidth, h = target->pictureHeight;
    const double metresPerPixel = scenes::kTargetWidth / w;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
        const auto p =
            camera->project(0, 0, (x - 0.5 * w) * metresPerPixel, (y - 0.5 * h) * metresPerPixel);
        picture.emplace_back(static_cast<float>(x), static_cast<float>(y));
        seen.emplace_back(static_cast<float>((*p)[0]), static_cast<float>((*p)[1]));
    }
    return {tracker::buildPyramid(tracker::greyOf(frame.image.view())),
            cv::Matx33d(cv::getPerspectiveTransform(picture, seen)), target};
}

// The truth with its corners pushed by up to `pixels` in alternating directions.
cv::Matx33d misplaced(const Seen& s, double pixels) {
    const double w = s.target->pictureWidth, h = s.target->pictureHeight;
    std::vector<cv::Point2f> picture, seen;
    const double push[4][2] = {{1, -1}, {-1, -0.5}, {0.5, 1}, {-1, 1}};
    int i = 0;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
        const cv::Vec3d p = s.truth * cv::Vec3d(x, y, 1);
        picture.emplace_back(static_cast<float>(x), static_cast<float>(y));
        seen.emplace_back(static_cast<float>(p[0] / p[2] + pixels * push[i][0]),
                          static_cast<float>(p[1] / p[2] + pixels * push[i][1]));
        ++i;
    }
    return cv::Matx33d(cv::getPerspectiveTransform(picture, seen));
}

double cornerError(const cv::Matx33d& a, const cv::Matx33d& b, const tracker::TargetData& t) {
    double worst = 0.0;
    for (const auto& [x, y] : {std::pair{0.0, 0.0},
                               {double(t.pictureWidth), 0.0},
                               {double(t.pictureWidth), double(t.pictureHeight)},
                               {0.0, double(t.pictureHeight)}}) {
        const cv::Vec3d p = a * cv::Vec3d(x, y, 1), q = b * cv::Vec3d(x, y, 1);
        worst = std::max(worst, std::hypot(p[0] / p[2] - q[0] / q[2], p[1] / p[2] - q[1] / q[2]));
    }
    return worst;
}

// A fit whose corners are 24 pixels off fails the thumbnail check; lined up, it passes and
// lands on the picture again.
TEST(Thumbnail, AlignmentPutsAMisplacedOutlineBackOntoThePicture) {
    for (int number : {3, 11, 23}) {
        SCOPED_TRACE("target " + std::to_string(number));
        const Seen s = steepView(number);
        const tracker::TargetData& t = *s.target;
        const cv::Matx33d off = misplaced(s, 24.0);
        const double before = tracker::thumbnailCorrelation(s.pyramid, off, t.pictureWidth,
                                                            t.pictureHeight, t.thumbnail);
        const auto aligned = tracker::alignThumbnail(s.pyramid, off, t.pictureWidth,
                                                     t.pictureHeight, t.thumbnail, 0.2);
        ASSERT_TRUE(aligned);
        EXPECT_LT(before, 0.5);
        EXPECT_GT(aligned->correlation, 0.9);
        // About a thumbnail pixel: what the thumbnail can tell.
        EXPECT_LT(cornerError(aligned->pictureToFrame, s.truth, t), 6.0);
    }
}

// Lining up must not make another picture pass for the target: the thumbnail of another
// target, or the target's own outline moved onto clutter, stays well below the check.
TEST(Thumbnail, AlignmentDoesNotMakeOtherPicturesLookLikeTheTarget) {
    const Seen s = steepView(11);
    for (int other : {4, 17, 26}) {
        const tracker::TargetData& o = *scenes::quorvane().find(std::to_string(other));
        SCOPED_TRACE("thumbnail of target " + std::to_string(other));
        const auto aligned = tracker::alignThumbnail(s.pyramid, s.truth, o.pictureWidth,
                                                     o.pictureHeight, o.thumbnail, 0.2);
        EXPECT_TRUE(!aligned || aligned->correlation < 0.4);
    }
    const cv::Matx33d beside = cv::Matx33d(1, 0, 230, 0, 1, 120, 0, 0, 1) * s.truth;
    const tracker::TargetData& t = *s.target;
    const auto onClutter = tracker::alignThumbnail(s.pyramid, beside, t.pictureWidth,
                                                   t.pictureHeight, t.thumbnail, 0.2);
    EXPECT_TRUE(!onClutter || onClutter->correlation < 0.4);
}

}  // namespace
