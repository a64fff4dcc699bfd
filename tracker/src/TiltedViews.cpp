#include "TiltedViews.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

namespace tracker {
namespace {

// Keeps the warped frame at the frame's pixel count: squeezing alone would halve the
// target and lose its finer corners, stretching alone would quadruple the cost.
double stretchFor(double foreshortening) {
    return std::sqrt(foreshortening);
}

}  // namespace

TiltedViews::TiltedViews(double foreshortening, int directions, int featuresPerView)
    : foreshortening_(foreshortening), directionCount_(directions), extractor_(featuresPerView) {}

void TiltedViews::prepare(cv::Size frame) const {
    if (frame == frame_) {
        return;
    }
    frame_ = frame;
    warps_.clear();
    const double stretch = stretchFor(foreshortening_);
    for (int d = 0; d < directionCount_; ++d) {
        // Turn the direction onto the x axis, then squeeze x and stretch y.
        const double angle = std::numbers::pi * d / directionCount_;
        const double c = std::cos(angle), s = std::sin(angle);
        const cv::Matx22d m =
            cv::Matx22d(stretch / foreshortening_, 0, 0, stretch) * cv::Matx22d(c, s, -s, c);
        double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
        for (const cv::Vec2d& corner :
             {cv::Vec2d(0, 0), cv::Vec2d(frame.width, 0), cv::Vec2d(frame.width, frame.height),
              cv::Vec2d(0, frame.height)}) {
            const cv::Vec2d p = m * corner;
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]);
            maxY = std::max(maxY, p[1]);
        }
        Warp w;
        w.toView = cv::Matx23d(m(0, 0), m(0, 1), -minX, m(1, 0), m(1, 1), -minY);
        cv::invertAffineTransform(w.toView, w.toFrame);
        w.size = cv::Size(static_cast<int>(std::ceil(maxX - minX)),
                          static_cast<int>(std::ceil(maxY - minY)));
        warps_.push_back(w);
    }
}

void TiltedViews::extract(const cv::Mat& grey, FrameFeatures& out,
                          std::vector<std::size_t>* viewEnds) const {
    prepare(grey.size());
    // Against aliasing where the warp squeezes.
    cv::GaussianBlur(grey, smoothed_, cv::Size(), 0.8, 0.8);
    std::vector<cv::Mat> rows;
    if (!out.descriptors.empty()) {
        rows.push_back(out.descriptors);
    }
    for (const Warp& w : warps_) {
        cv::warpAffine(smoothed_, view_, w.toView, w.size, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar(128));
        extractor_.extract(view_, features_);
        std::vector<int> kept;
        for (std::size_t i = 0; i < features_.keypoints.size(); ++i) {
            cv::KeyPoint k = features_.keypoints[i];
            const cv::Vec2d p = w.toFrame * cv::Vec3d(k.pt.x, k.pt.y, 1.0);
            // Corners on the warped frame's outline are not the scene's.
            constexpr double m = 6.0;
            if (!(p[0] >= m && p[1] >= m && p[0] < grey.cols - m && p[1] < grey.rows - m)) {
                continue;
            }
            k.pt = cv::Point2f(static_cast<float>(p[0]), static_cast<float>(p[1]));
            out.keypoints.push_back(k);
            kept.push_back(static_cast<int>(i));
        }
        cv::Mat d(static_cast<int>(kept.size()), features_.descriptors.cols, CV_8U);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            features_.descriptors.row(kept[i]).copyTo(d.row(static_cast<int>(i)));
        }
        rows.push_back(d);
        if (viewEnds != nullptr) {
            viewEnds->push_back(out.keypoints.size());
        }
    }
    cv::vconcat(rows, out.descriptors);
}

}  // namespace tracker
