#include "tracker/Intrinsics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tracker {

bool Intrinsics::distorted() const {
    return std::any_of(distortion.begin(), distortion.end(), [](double c) { return c != 0.0; });
}

Intrinsics Intrinsics::fromFieldOfView(int width, int height, double horizontalFovDegrees) {
    const double halfAngle = horizontalFovDegrees * std::numbers::pi / 360.0;
    const double f = 0.5 * width / std::tan(halfAngle);
    return Intrinsics{f, f, 0.5 * width, 0.5 * height, width, height, {}};
}

Intrinsics Intrinsics::scaled(double factor) const {
    return Intrinsics{fx * factor,
                      fy * factor,
                      cx * factor,
                      cy * factor,
                      static_cast<int>(std::lround(width * factor)),
                      static_cast<int>(std::lround(height * factor)),
                      distortion};
}

Intrinsics Intrinsics::forPictureSize(int newWidth, int newHeight) const {
    if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 ||
        (newWidth == width && newHeight == height)) {
        return *this;
    }
    const double factor = static_cast<double>(newWidth) / width;
    Intrinsics out = scaled(factor);
    out.cy += 0.5 * (newHeight - height * factor);
    out.width = newWidth;
    out.height = newHeight;
    return out;
}

double Intrinsics::horizontalFieldOfViewDegrees() const {
    if (width <= 0 || !(fx > 0.0)) {
        return 0.0;
    }
    // Both sides of the principal point, which need not be the centre.
    return (std::atan(cx / fx) + std::atan((width - cx) / fx)) * 180.0 / std::numbers::pi;
}

}  // namespace tracker
