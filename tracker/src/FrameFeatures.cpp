#include "FrameFeatures.h"

#include "OrbSettings.h"

namespace tracker {

FrameFeatureExtractor::FrameFeatureExtractor(int maxFeatures) : orb_(makeOrb(maxFeatures, 3)) {}

void FrameFeatureExtractor::extract(const cv::Mat& grey, FrameFeatures& out) const {
    out.keypoints.clear();
    orb_->detectAndCompute(grey, cv::noArray(), out.keypoints, out.descriptors);
}

}  // namespace tracker
