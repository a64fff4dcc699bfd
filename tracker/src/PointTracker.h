#pragma once

#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <vector>

namespace tracker {

// The frame at halving sizes, as built for pyramidal optical flow.
using Pyramid = std::vector<cv::Mat>;

inline constexpr int kFlowWindow = 21;
inline constexpr int kFlowLevels = 3;

Pyramid buildPyramid(const cv::Mat& grey);

// Follows one target from frame to frame with pyramidal Lucas-Kanade optical flow on corners
// inside its outline, fitting a homography from picture pixels to frame pixels each frame.
class PointTracker {
  public:
    explicit PointTracker(int maxPoints) : maxPoints_(maxPoints) {}

    // Frame pixel to the picture pixel seen there; nullopt to leave the point out.
    using ToPicture = std::function<std::optional<cv::Point2f>(cv::Point2f)>;

    // Picks corners inside the target's outline on `grey`. Their picture positions come from
    // `toPicture` when given (a curved picture), else from the homography. False if too few
    // were found.
    bool seed(const cv::Mat& grey, const cv::Matx33d& pictureToFrame, int pictureWidth,
              int pictureHeight, const ToPicture& toPicture = nullptr);
    // False when the target could not be followed; the last good state is kept then, so the
    // next frame can be tried from the same points.
    bool track(const Pyramid& previous, const Pyramid& current);

    const cv::Matx33d& homography() const { return homography_; }
    int inliers() const { return inliers_; }
    // Median grey-level difference between the followed points' windows in the last two
    // frames tracked: small while the same picture is followed, large when what the points
    // rest on has changed under them.
    double residual() const { return residual_; }
    // The followed points in the last frame tracked, and where they lie on the picture.
    const std::vector<cv::Point2f>& framePoints() const { return framePoints_; }
    const std::vector<cv::Point2f>& picturePoints() const { return picturePoints_; }
    // Enough points have been lost that new ones should be picked.
    bool wornOut() const;

  private:
    int maxPoints_;
    int seeded_ = 0;
    int inliers_ = 0;
    double residual_ = 0.0;
    cv::Matx33d homography_ = cv::Matx33d::eye();
    std::vector<cv::Point2f> framePoints_;
    std::vector<cv::Point2f> picturePoints_;
};

}  // namespace tracker
