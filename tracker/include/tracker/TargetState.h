#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tracker/Pose.h"
#include "tracker/TargetEvent.h"

namespace tracker {

// A target between its Found and its Lost event.
struct TargetState {
    DatasetId dataset = 0;
    std::string name;
    // Smoothed pose; `rawPose` is the unfiltered estimate of the last good frame.
    Pose pose;
    Pose rawPose;
    // Picture corners in frame pixels (top-left, top-right, bottom-right, bottom-left).
    std::array<std::array<double, 2>, 4> corners{};
    // Point correspondences that supported the last good frame.
    int inliers = 0;
    // Frames in a row without a good measurement; the pose is held meanwhile.
    int missedFrames = 0;
    std::uint64_t lastSeenFrame = 0;
};

}  // namespace tracker
