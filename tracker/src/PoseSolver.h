#pragma once

#include <opencv2/core.hpp>
#include <optional>

#include "tracker/Dataset.h"
#include "tracker/Intrinsics.h"
#include "tracker/Pose.h"

namespace tracker {

// The target's pose in the camera from its picture-to-frame homography, by a planar PnP on
// points spread over the picture.
std::optional<Pose> solvePose(const cv::Matx33d& pictureToFrame, const TargetData& target,
                              const Intrinsics& intrinsics);

}  // namespace tracker
