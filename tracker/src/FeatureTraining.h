#pragma once

#include <cstdint>
#include <functional>
#include <opencv2/core.hpp>

#include "tracker/Dataset.h"

namespace tracker {

struct TrainingOptions {
    int keep = 1000;
    int views = 128;
    double maxTiltDegrees = 70.0;
    std::uint64_t seed = 0x51ED2701u;
};

// Learns a target's features from the picture itself: renders it under camera-like views
// (tilt, perspective, roll, size, blur, noise), extracts features exactly as the tracker does
// from frames, maps them back onto the picture and keeps the `keep` features that recur in
// the most views. Fills `features` and `descriptors` of `target` (picture pixel coordinates).
void learnFeatures(const cv::Mat& pictureGrey, TargetData& target, const TrainingOptions& options);

}  // namespace tracker
