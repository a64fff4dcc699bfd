#include <cmath>

#include "SceneFixture.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Physics.h"
#include "engine/scene3d/SphereCollider.h"

using engine::Physics;
using engine::Ray;
using engine::Vec3;

namespace {

using PhysicsTest = SceneFixture;

const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};

TEST(Physics, NearestOfTwoCollidersWinsWhateverTheOrder) {
    struct Case {
        float sphereZ, boxZ;
        bool boxFirst;
        const char* winner;
    };
    const Case cases[] = {
        {3, 6, false, "sphere"},
        {3, 6, true, "sphere"},
        {8, 4, false, "box"},
        {8, 4, true, "box"},
    };
    for (const Case& c : cases) {
        engine::Engine eng;
        auto& sphere = eng.createNode("sphere");
        auto& box = eng.createNode("box");
        sphere.transform().setLocalPosition({0, 0, c.sphereZ});
        box.transform().setLocalPosition({0, 0, c.boxZ});
        if (c.boxFirst) {
            box.addComponent<engine::BoxCollider>();
            sphere.addComponent<engine::SphereCollider>();
        } else {
            sphere.addComponent<engine::SphereCollider>();
            box.addComponent<engine::BoxCollider>();
        }
        const auto hit = Physics::raycast(kAlongZ);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->node->name(), c.winner) << c.sphereZ << " " << c.boxZ;
        const auto all = Physics::raycastAll(kAlongZ);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_LT(all[0].distance, all[1].distance);
    }
}

TEST_F(PhysicsTest, ShapesFollowTheirNodesPose) {
    // A unit cube turned 45 degrees about y: the ray meets its edge at 5 - sqrt(0.5).
    auto& box = place("box", {0, 0, 5});
    box.transform().setLocalEulerAngles({0, 45, 0});
    box.addComponent<engine::BoxCollider>();
    auto hit = Physics::raycast(kAlongZ);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5 - std::sqrt(0.5f), 1e-4f);
    box.setActive(false);

    // A sphere under a parent scaled 4 along z is an ellipsoid 2 deep: offset centre and radius
    // are in the node's space.
    auto& parent = place("parent", {0, 0, 10});
    parent.transform().setLocalScale({1, 1, 4});
    auto& ball = parent.createChild("ball");
    auto& sphere = ball.addComponent<engine::SphereCollider>();
    sphere.setCenter({0, 0, 0.25f});  // world z 11
    hit = Physics::raycast(kAlongZ);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9, 1e-4f);
    EXPECT_TRUE(engine::nearlyEqual(hit->normal, {0, 0, -1}));
    // Sideways the ellipsoid is still 0.5 wide.
    EXPECT_TRUE(Physics::raycast({{0.45f, 0, 0}, {0, 0, 1}}));
    EXPECT_FALSE(Physics::raycast({{0.55f, 0, 0}, {0, 0, 1}}));
}

TEST_F(PhysicsTest, RaysMissWhatTheyShould) {
    auto& ball = place("ball", {0, 0, 5});
    auto& sphere = ball.addComponent<engine::SphereCollider>();
    auto& box = place("box", {0, 0, -5}).addComponent<engine::BoxCollider>();
    EXPECT_FALSE(Physics::raycast(kAlongZ, 4.4f));  // beyond the limit
    EXPECT_TRUE(Physics::raycast(kAlongZ, 4.6f));
    // From inside a shape: neither the sphere nor the box is hit from within.
    EXPECT_FALSE(Physics::raycast({{0, 0, 5}, {1, 0, 0}}));
    EXPECT_FALSE(Physics::raycast({{0, 0, -5}, {0, 1, 0}}));
    // Behind the origin.
    EXPECT_FALSE(Physics::raycast({{0, 0, 6}, {0, 0, 1}}));
    // Disabled colliders and colliders of inactive nodes take no part.
    sphere.setEnabled(false);
    EXPECT_FALSE(Physics::raycast(kAlongZ));
    sphere.setEnabled(true);
    ball.setActive(false);
    EXPECT_FALSE(Physics::raycast(kAlongZ));
    // A node scaled flat has nothing to hit.
    box.node().transform().setLocalScale({1, 0, 1});
    EXPECT_FALSE(Physics::raycast({{0, 0, 0}, {0, 0, -1}}));
}

}  // namespace
