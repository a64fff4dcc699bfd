#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"

using engine::Engine;
using engine::Vec3;

namespace {

TEST(Transform, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 90, 0}, {30, 45, 60}, {350, 10, 200}, {0, 0, 0}};
    for (Vec3 e : cases) {
        const auto q = engine::Quat::fromEuler(e);
        const auto back = engine::Quat::fromEuler(q.toEuler());
        EXPECT_LT(engine::angleBetween(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // y-up, z-forward: a quarter turn about y takes forward to right.
    EXPECT_TRUE(
        engine::nearlyEqual(engine::Quat::fromEuler({0, 90, 0}) * Vec3::forward(), Vec3::right()));
}

TEST(Transform, ReparentKeepsWorldPoseOrLocalPose) {
    Engine eng;
    auto& a = eng.createNode("a");
    a.transform().setLocalPosition({1, 2, 3});
    a.transform().setLocalEulerAngles({0, 90, 0});
    a.transform().setLocalScale({2, 2, 2});
    auto& n = eng.createNode("n");
    n.transform().setLocalPosition({5, 0, 0});

    n.setParent(&a, true);
    EXPECT_TRUE(engine::nearlyEqual(n.transform().position(), {5, 0, 0}, 1e-4f));
    EXPECT_TRUE(engine::nearlyEqual(n.transform().lossyScale(), {1, 1, 1}, 1e-4f));

    auto& m = eng.createNode("m");
    m.transform().setLocalPosition({0, 0, 1});
    m.setParent(&a, false);
    EXPECT_TRUE(engine::nearlyEqual(m.transform().localPosition(), {0, 0, 1}));
    // Under a parent rotated 90° about y and scaled 2: (0,0,1) -> (2,0,0) + (1,2,3).
    EXPECT_TRUE(engine::nearlyEqual(m.transform().position(), {3, 2, 3}, 1e-4f));
    EXPECT_THROW(a.setParent(&m), std::invalid_argument);
}

}  // namespace
