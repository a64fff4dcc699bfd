#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tracker/ar/VisionPose.h"

using engine::Vec3;

namespace {

// Vision axes: camera x right, y down, z forward; target x right, y to the picture's bottom,
// z into it. The picture's "out of the page" direction is the target's -z.
struct VisionPose {
    std::array<double, 9> r;
    std::array<double, 3> t;
    std::array<double, 3> apply(const std::array<double, 3>& p) const {
        return {r[0] * p[0] + r[1] * p[1] + r[2] * p[2] + t[0],
                r[3] * p[0] + r[4] * p[1] + r[5] * p[2] + t[1],
                r[6] * p[0] + r[7] * p[1] + r[8] * p[2] + t[2]};
    }
};

VisionPose rotation(std::array<double, 3> axis, double degrees, std::array<double, 3> t) {
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double x = axis[0] / n, y = axis[1] / n, z = axis[2] / n;
    const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    const double k = 1 - c;
    return {{c + x * x * k, x * y * k - z * s, x * z * k + y * s,  //
             y * x * k + z * s, c + y * y * k, y * z * k - x * s,  //
             z * x * k - y * s, z * y * k + x * s, c + z * z * k},
            t};
}

TEST(VisionPose, FacingPictureStandsUpOutOfThePage) {
    // A picture 2 m straight ahead and 0.5 m below the view axis, facing the camera.
    const auto pose = tracker::poseFromVision({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0.5, 2});
    EXPECT_TRUE(engine::nearlyEqual(pose.position, {0, -0.5f, 2}));
    EXPECT_TRUE(engine::nearlyEqual(pose.rotation * Vec3::up(), {0, 0, -1}));      // to the camera
    EXPECT_TRUE(engine::nearlyEqual(pose.rotation * Vec3::forward(), {0, 1, 0}));  // picture top
    EXPECT_TRUE(engine::nearlyEqual(pose.rotation * Vec3::right(), {1, 0, 0}));
    // Units other than metres.
    EXPECT_TRUE(engine::nearlyEqual(
        tracker::poseFromVision({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0.5, 2}, 10).position,
        {0, -5, 20}));
}

TEST(VisionPose, MapsEveryTargetPointWhereTheVisionPoseDoes) {
    const VisionPose cases[] = {
        rotation({0, 1, 0}, 30, {0.1, -0.2, 1.5}),
        rotation({1, 1, 0}, 75, {-0.3, 0.4, 2}),
        rotation({0.2, -0.5, 1}, 160, {0, 0, 0.8}),
    };
    // Engine target point (x right, y out of the page, z to the picture's top) in vision
    // target axes is (x, -z, -y); engine camera axes are vision camera axes with y flipped.
    const Vec3 points[] = {{0, 0, 0}, {0.05f, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.07f}, {1, 2, 3}};
    for (const auto& v : cases) {
        const auto pose = tracker::poseFromVision(v.r, v.t);
        EXPECT_NEAR(
            std::sqrt(pose.rotation.x * pose.rotation.x + pose.rotation.y * pose.rotation.y +
                      pose.rotation.z * pose.rotation.z + pose.rotation.w * pose.rotation.w),
            1.0, 1e-5);
        for (const Vec3 p : points) {
            const auto c = v.apply({p.x, -p.z, -p.y});
            const Vec3 expected{static_cast<float>(c[0]), static_cast<float>(-c[1]),
                                static_cast<float>(c[2])};
            EXPECT_TRUE(engine::nearlyEqual(pose.matrix().transformPoint(p), expected, 1e-4f));
        }
    }
}

}  // namespace
