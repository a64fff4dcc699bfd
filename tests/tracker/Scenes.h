#pragma once

#include <memory>
#include <optional>
#include <string>

#include "TargetArt.h"
#include "tracker/Dataset.h"
#include "tracker/Image.h"
#include "tracker/Pose.h"
#include "tracker/SyntheticCamera.h"

// Shared material for the tracker tests: the app's committed targets and dataset, and poses
// described the way the requirements are (share of the frame covered, tilt).
namespace scenes {

inline constexpr double kTargetWidth = 0.08;
inline constexpr double kTargetHeight = 0.06;
inline constexpr int kTargets = 28;

const tracker::Dataset& quorvane();
const tracker::Image& targetPicture(int number);

// Camera-space pose of a target that covers `coverage` of a 640x480 frame (60 degree field
// of view), tilted by `tilt` degrees about an axis at `direction` degrees in the picture
// plane, rolled by `roll`, with its centre shifted by (dx, dy) in shares of the distance.
tracker::Pose viewPose(double coverage, double tilt, double direction = 0.0, double roll = 0.0,
                       double dx = 0.0, double dy = 0.0);

// A camera with a cluttered background (room-like shapes, noise or stripes).
std::unique_ptr<tracker::SyntheticCamera> clutteredCamera(int kind, std::uint64_t seed);

// Translation error relative to the distance, and rotation error in degrees.
struct PoseError {
    double translation;
    double rotationDegrees;
};
PoseError poseError(const tracker::Pose& measured, const tracker::Pose& truth);

}  // namespace scenes
