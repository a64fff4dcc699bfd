#pragma once

#include <opencv2/features2d.hpp>

namespace tracker {

// Dataset and frame features must be made alike to match; both sides use these.
inline constexpr int kOrbPatchSize = 31;
inline constexpr int kOrbEdgeThreshold = 16;
inline constexpr int kOrbFastThreshold = 12;
// Step between the pyramid levels of both sides.
inline constexpr double kScaleStep = 1.4;

inline cv::Ptr<cv::ORB> makeOrb(int maxFeatures, int levels) {
    return cv::ORB::create(maxFeatures, static_cast<float>(kScaleStep), levels, kOrbEdgeThreshold,
                           0, 2, cv::ORB::HARRIS_SCORE, kOrbPatchSize, kOrbFastThreshold);
}

}  // namespace tracker
