#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "FrameFeatures.h"

namespace tracker {

// Features of the frame as it would look if a steeply tilted target faced the camera: the
// frame is squeezed by the tilt's foreshortening across a few directions (stretched along
// the other axis so the target keeps its size), features are taken from each warped frame
// and their positions mapped back into frame pixels. ORB descriptors are not affine
// invariant; seen through the right warp, a target at 60 degrees matches like one head-on.
class TiltedViews {
  public:
    TiltedViews(double foreshortening, int directions, int featuresPerView);

    // Appends to `out` (keypoints in frame pixels, descriptors row for row). `viewEnds` gets,
    // per direction, the end of its features in `out`.
    void extract(const cv::Mat& grey, FrameFeatures& out,
                 std::vector<std::size_t>* viewEnds = nullptr) const;

    int directions() const { return static_cast<int>(warps_.size()); }

  private:
    struct Warp {
        cv::Matx23d toView;
        cv::Matx23d toFrame;
        cv::Size size;
    };
    void prepare(cv::Size frame) const;

    double foreshortening_;
    int directionCount_;
    FrameFeatureExtractor extractor_;
    mutable cv::Size frame_;
    mutable std::vector<Warp> warps_;
    mutable cv::Mat smoothed_, view_;
    mutable FrameFeatures features_;
};

}  // namespace tracker
