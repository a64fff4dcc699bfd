#include "PointTracker.h"

#include <algorithm>
#include <cmath>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "QuadCheck.h"

namespace tracker {
namespace {

constexpr int kMinPoints = 10;
constexpr double kMaxForwardBackward = 1.0;
constexpr double kRansacPixels = 4.0;

}  // namespace

Pyramid buildPyramid(const cv::Mat& grey) {
    Pyramid pyramid;
    cv::buildOpticalFlowPyramid(grey, pyramid, cv::Size(kFlowWindow, kFlowWindow), kFlowLevels,
                                false);
    return pyramid;
}

bool PointTracker::seed(const cv::Mat& grey, const cv::Matx33d& pictureToFrame, int pictureWidth,
                        int pictureHeight, const ToPicture& toPicture) {
    const auto corners = projectCorners(pictureToFrame, pictureWidth, pictureHeight);
    if (!corners) {
        return false;
    }
    // Shrink the outline a little so corners on the target's border (half background) stay out.
    cv::Point2d centre(0, 0);
    for (const auto& c : *corners) {
        centre += c * 0.25;
    }
    std::vector<cv::Point> outline;
    for (const auto& c : *corners) {
        const cv::Point2d p = centre + (c - centre) * 0.94;
        outline.emplace_back(static_cast<int>(std::lround(p.x)),
                             static_cast<int>(std::lround(p.y)));
    }
    const cv::Rect bounds = cv::boundingRect(outline) & cv::Rect(0, 0, grey.cols, grey.rows);
    if (bounds.width < 16 || bounds.height < 16) {
        return false;
    }
    cv::Mat mask(bounds.size(), CV_8U, cv::Scalar(0));
    for (auto& p : outline) {
        p -= bounds.tl();
    }
    cv::fillConvexPoly(mask, outline, cv::Scalar(255));
    const double area = cv::countNonZero(mask);
    const double spacing = std::max(4.0, 0.5 * std::sqrt(area / maxPoints_));
    std::vector<cv::Point2f> found;
    cv::goodFeaturesToTrack(grey(bounds), found, maxPoints_, 0.01, spacing, mask, 5);
    const cv::Matx33d frameToPicture = pictureToFrame.inv();
    framePoints_.clear();
    picturePoints_.clear();
    for (const cv::Point2f& f : found) {
        const cv::Point2f p =
            f + cv::Point2f(static_cast<float>(bounds.x), static_cast<float>(bounds.y));
        if (toPicture) {
            const std::optional<cv::Point2f> q = toPicture(p);
            if (!q) {
                continue;
            }
            framePoints_.push_back(p);
            picturePoints_.push_back(*q);
            continue;
        }
        const cv::Vec3d q = frameToPicture * cv::Vec3d(p.x, p.y, 1.0);
        if (!(q[2] > 0.0)) {
            continue;
        }
        framePoints_.push_back(p);
        picturePoints_.emplace_back(static_cast<float>(q[0] / q[2]),
                                    static_cast<float>(q[1] / q[2]));
    }
    seeded_ = static_cast<int>(framePoints_.size());
    inliers_ = seeded_;
    homography_ = pictureToFrame;
    return seeded_ >= kMinPoints;
}

bool PointTracker::track(const Pyramid& previous, const Pyramid& current) {
    if (static_cast<int>(framePoints_.size()) < kMinPoints) {
        return false;
    }
    const cv::TermCriteria criteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03);
    const cv::Size window(kFlowWindow, kFlowWindow);
    std::vector<cv::Point2f> forward, backward;
    std::vector<std::uint8_t> statusForward, statusBackward;
    std::vector<float> error, backwardError;
    cv::calcOpticalFlowPyrLK(previous, current, framePoints_, forward, statusForward, error, window,
                             kFlowLevels, criteria);
    std::vector<float> residuals;
    for (std::size_t i = 0; i < error.size(); ++i) {
        if (statusForward[i]) {
            residuals.push_back(error[i]);
        }
    }
    if (!residuals.empty()) {
        const auto middle = residuals.begin() + static_cast<std::ptrdiff_t>(residuals.size() / 2);
        std::nth_element(residuals.begin(), middle, residuals.end());
        residual_ = *middle;
    }
    cv::calcOpticalFlowPyrLK(current, previous, forward, backward, statusBackward, backwardError,
                             window, kFlowLevels, criteria);
    const cv::Size size = current.front().size();
    std::vector<cv::Point2f> keptFrame, keptPicture;
    for (std::size_t i = 0; i < framePoints_.size(); ++i) {
        if (!statusForward[i] || !statusBackward[i]) {
            continue;
        }
        const cv::Point2f& p = forward[i];
        if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) {
            continue;
        }
        const cv::Point2f d = backward[i] - framePoints_[i];
        if (d.dot(d) > kMaxForwardBackward * kMaxForwardBackward) {
            continue;
        }
        keptFrame.push_back(p);
        keptPicture.push_back(picturePoints_[i]);
    }
    if (static_cast<int>(keptFrame.size()) < kMinPoints) {
        return false;
    }
    std::vector<std::uint8_t> mask;
    const cv::Mat h =
        cv::findHomography(keptPicture, keptFrame, cv::RANSAC, kRansacPixels, mask, 500, 0.995);
    if (h.empty()) {
        return false;
    }
    const int inliers = cv::countNonZero(mask);
    if (inliers < kMinPoints || inliers * 2 < static_cast<int>(keptFrame.size())) {
        return false;
    }
    framePoints_.clear();
    picturePoints_.clear();
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i]) {
            framePoints_.push_back(keptFrame[i]);
            picturePoints_.push_back(keptPicture[i]);
        }
    }
    homography_ = cv::Matx33d(h);
    inliers_ = inliers;
    return true;
}

bool PointTracker::wornOut() const {
    return inliers_ < 25 || inliers_ * 10 < seeded_ * 6;
}

}  // namespace tracker
