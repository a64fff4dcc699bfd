#pragma once

#include <opencv2/core.hpp>
#include <optional>

#include "tracker/Dataset.h"
#include "tracker/Intrinsics.h"
#include "tracker/Pose.h"

namespace tracker {

// The target's pose in the camera from its picture-to-frame homography, by a planar PnP on
// points spread over the picture. A flat picture seen nearly head-on has two poses that fit
// almost equally well; when `previous` is given and the fit cannot tell them apart, the one
// nearer to it is taken, so the pose does not flip between frames.
// With `surfaceRadius` > 0 the picture is taken to be wrapped onto a sphere of that radius
// (as on a globe) and the pose is refined for that shape; the pose is then the tangent plane's
// at the picture centre.
std::optional<Pose> solvePose(const cv::Matx33d& pictureToFrame, const TargetData& target,
                              const Intrinsics& intrinsics, const Pose* previous = nullptr,
                              double surfaceRadius = 0.0);

// Where a point of the flat picture (metres from its centre) lies once the picture is wrapped
// onto a sphere of `radius` that touches the picture plane at the centre, bulging toward the
// viewer; lengths along the surface are kept. Radius 0 leaves the picture flat.
cv::Point3d wrapOntoSphere(double x, double y, double radius);

}  // namespace tracker
