#pragma once

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <vector>

namespace tracker {

struct FrameFeatures {
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
};

// Frame features as the tracker and the dataset training both take them: ORB corners over
// three scales, the strongest first, with their descriptors.
class FrameFeatureExtractor {
  public:
    explicit FrameFeatureExtractor(int maxFeatures);
    void extract(const cv::Mat& grey, FrameFeatures& out) const;

  private:
    cv::Ptr<cv::ORB> orb_;
};

}  // namespace tracker
