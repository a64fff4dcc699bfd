#include "tracker/Intrinsics.h"

#include <cmath>
#include <numbers>

namespace tracker {

Intrinsics Intrinsics::fromFieldOfView(int width, int height, double horizontalFovDegrees) {
    const double halfAngle = horizontalFovDegrees * std::numbers::pi / 360.0;
    const double f = 0.5 * width / std::tan(halfAngle);
    return Intrinsics{f, f, 0.5 * width, 0.5 * height};
}

Intrinsics Intrinsics::scaled(double factor) const {
    return Intrinsics{fx * factor, fy * factor, cx * factor, cy * factor};
}

}  // namespace tracker
