#include "tracker/ar/VisionPose.h"

namespace tracker {

TrackedPose poseFromVision(const std::array<double, 9>& r, const std::array<double, 3>& t,
                           float unitsPerMetre) {
    // Engine camera = flip y of the vision camera; the engine target's x, y, z are the vision
    // target's x, -z, -y. The two flips cancel in handedness, so the result is a rotation.
    const auto at = [&](int row, int col) { return static_cast<float>(r[row * 3 + col]); };
    engine::Mat4 m;
    const float cols[3][3] = {
        {at(0, 0), -at(1, 0), at(2, 0)},
        {-at(0, 2), at(1, 2), -at(2, 2)},
        {-at(0, 1), at(1, 1), -at(2, 1)},
    };
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            m.m[c][row] = cols[c][row];
    engine::Vec3 p, s;
    engine::Quat q;
    m.decompose(p, q, s);
    const engine::Vec3 position{static_cast<float>(t[0]), static_cast<float>(-t[1]),
                                static_cast<float>(t[2])};
    return {position * unitsPerMetre, q};
}

}  // namespace tracker
