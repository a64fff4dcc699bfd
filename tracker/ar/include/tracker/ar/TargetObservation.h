#pragma once

#include <string>

#include "tracker/ar/TrackedPose.h"
#include "tracker/ar/TrackingStatus.h"

namespace tracker {

// A target a back end sees in the current camera frame.
struct TargetObservation {
    std::string name;
    TrackedPose pose;
    TrackingStatus status = TrackingStatus::Tracked;
};

}  // namespace tracker
