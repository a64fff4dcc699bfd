#pragma once

namespace tracker {

// Pinhole camera model in pixels; lens distortion is assumed corrected or negligible.
struct Intrinsics {
    double fx = 0.0;
    double fy = 0.0;
    double cx = 0.0;
    double cy = 0.0;

    bool valid() const { return fx > 0.0 && fy > 0.0; }

    // Square pixels, principal point at the picture centre.
    static Intrinsics fromFieldOfView(int width, int height, double horizontalFovDegrees);

    // The same camera at a picture size scaled by `factor`.
    Intrinsics scaled(double factor) const;
};

}  // namespace tracker
