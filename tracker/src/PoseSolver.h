#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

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

// With a lens that distorts: the picture-to-frame homography of point correspondences once the
// frame points are undistorted, to be solved with the lens taken as undistorted
// (`withoutDistortion`). Nullopt with too few points or no fit.
std::optional<cv::Matx33d> undistortedHomography(const std::vector<cv::Point2f>& picture,
                                                 const std::vector<cv::Point2f>& frame,
                                                 const Intrinsics& intrinsics);
Intrinsics withoutDistortion(Intrinsics intrinsics);
// Where a lens without distortion would have shown frame pixel `p`.
cv::Point2d undistortedPixel(cv::Point2f p, const Intrinsics& intrinsics);

// The flat poses that fit the homography: the two a planar PnP leaves open near head-on.
std::vector<Pose> planarPoses(const cv::Matx33d& pictureToFrame, const TargetData& target,
                              const Intrinsics& intrinsics);

// The pose of a picture wrapped onto a sphere of `radius` (> 0) from point correspondences,
// picture pixels to frame pixels, by a PnP on the wrapped points refined from each of
// `starts`; the best fit is kept. Unlike a homography the points see the bulge for what it
// is, so a view near head-on does not read as tilted. nullopt with too few points or when no
// fit holds.
std::optional<Pose> solveSpherePose(const std::vector<cv::Point2f>& picture,
                                    const std::vector<cv::Point2f>& frame, const TargetData& target,
                                    const Intrinsics& intrinsics, const std::vector<Pose>& starts,
                                    double radius);

// The picture pixel seen at frame pixel `p` when the picture is wrapped onto a sphere of
// `radius` under `pose`; nullopt when the ray misses the sphere or the picture.
std::optional<cv::Point2f> pictureAtFramePoint(cv::Point2f p, const Pose& pose,
                                               const TargetData& target,
                                               const Intrinsics& intrinsics, double radius);

// Where a point of the flat picture (metres from its centre) lies once the picture is wrapped
// onto a sphere of `radius` that touches the picture plane at the centre, bulging toward the
// viewer; lengths along the surface are kept. Radius 0 leaves the picture flat.
cv::Point3d wrapOntoSphere(double x, double y, double radius);

}  // namespace tracker
