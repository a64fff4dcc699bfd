#pragma once

#include <array>

#include "tracker/ar/TrackedPose.h"

namespace tracker {

// Converts a target pose in the axes of computer vision (camera x right, y down, z forward;
// target x to the picture's right, y to its bottom, z into it), given as a row-major rotation
// and a translation in metres, into a TrackedPose. Back ends built on vision code use it.
TrackedPose poseFromVision(const std::array<double, 9>& rotationRowMajor,
                           const std::array<double, 3>& translation, float unitsPerMetre = 1.0f);

}  // namespace tracker
