#pragma once

#include <vector>

namespace tracker {

// Pinhole camera model in pixels, with the lens distortion where it is known.
struct Intrinsics {
    double fx = 0.0;
    double fy = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    // The picture size the model is for; 0 when not known.
    int width = 0;
    int height = 0;
    // OpenCV's coefficients (k1, k2, p1, p2[, k3[, k4, k5, k6[, s1, s2, s3, s4[, tx, ty]]]]);
    // empty when the lens is taken as undistorted.
    std::vector<double> distortion;

    bool valid() const { return fx > 0.0 && fy > 0.0; }
    // Any coefficient not zero.
    bool distorted() const;

    // Square pixels, principal point at the picture centre, no distortion.
    static Intrinsics fromFieldOfView(int width, int height, double horizontalFovDegrees);

    // The same camera at a picture size scaled by `factor`.
    Intrinsics scaled(double factor) const;
    // The same camera at a picture `width` x `height`: scaled by the ratio of the widths. A
    // picture of another shape is taken as the same view cropped or padded about the centre
    // from top to bottom, as cameras do for their wide modes. Unchanged when the size is not
    // known or is the same.
    Intrinsics forPictureSize(int width, int height) const;

    // 0 when the width is not known.
    double horizontalFieldOfViewDegrees() const;
};

}  // namespace tracker
