#pragma once

#include <string>
#include <vector>

#include "tracker/Dataset.h"

namespace tracker {

struct TrackabilityRating {
    int featureCount = 0;
    // Share of the picture's grid cells that hold features, 0..1.
    double spread = 0.0;
    // Share of features whose descriptor is not repeated elsewhere in the picture, 0..1.
    double uniqueness = 0.0;
    // 0 (untrackable) .. 5 (excellent).
    int stars = 0;
    // Human-readable reasons for a low rating.
    std::vector<std::string> warnings;
};

TrackabilityRating rateTarget(const TargetData& target);

}  // namespace tracker
