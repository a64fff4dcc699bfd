#include <algorithm>
#include <cmath>

#include "SceneFixture.h"
#include "engine/scene3d/Physics.h"
#include "engine/scene3d/PortraitPosition.h"
#include "engine/scene3d/SphereCollider.h"

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

namespace {

using CameraTest = SceneFixture;

TEST_F(CameraTest, RayThroughScreenCentreHitsSphereInFront) {
    engine::Node& ball = place("ball", {0, 0, 5});
    ball.addComponent<engine::SphereCollider>();  // radius 0.5
    const auto ray = camera->screenPointToRay(centre());
    EXPECT_TRUE(engine::nearlyEqual(ray.direction, Vec3::forward()));
    const auto hit = engine::Physics::raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, &ball);
    // The ray starts on the near plane (0.3), so the front of the ball is 4.2 along it.
    EXPECT_NEAR(hit->distance, 4.2f, 1e-4f);
    EXPECT_TRUE(engine::nearlyEqual(hit->point, {0, 0, 4.5f}));
    EXPECT_TRUE(engine::nearlyEqual(hit->normal, {0, 0, -1}));

    // The same ball seen by a camera turned away is missed.
    cameraNode->transform().setLocalEulerAngles({0, 180, 0});
    EXPECT_FALSE(engine::Physics::raycast(camera->screenPointToRay(centre())));
}

TEST_F(CameraTest, ScreenPointsAndRaysAgreeForAnyPose) {
    cameraNode->transform().setLocalPosition({1, 2, -3});
    cameraNode->transform().setLocalEulerAngles({20, 35, 10});
    camera->setFieldOfView(45);
    // Corners, centre and an off-centre point of the screen (origin bottom-left, y up), seen
    // through a field of view and through an off-centre camera picture.
    const Vec2 points[] = {{0, 0}, {1000, 500}, {0, 500}, {500, 250}, {730, 120}};
    for (bool picture : {false, true}) {
        if (picture)
            camera->setPictureIntrinsics({{640, 480}, 600, 590, 290, 260});
        for (Vec2 p : points) {
            const auto ray = camera->screenPointToRay(p);
            const Vec3 back = camera->worldToScreenPoint(ray.at(7));
            EXPECT_NEAR(back.x, p.x, 0.05f) << picture << " " << p.x << "," << p.y;
            EXPECT_NEAR(back.y, p.y, 0.05f) << picture << " " << p.x << "," << p.y;
            // The frustum holds what the screen shows, and only that.
            const Vec3 inside =
                camera->screenPointToRay({std::clamp(p.x, 1.f, 999.f), std::clamp(p.y, 1.f, 499.f)})
                    .at(5);
            EXPECT_TRUE(camera->frustum().contains(inside)) << picture << " " << p.x;
            const Vec3 beyond = camera->screenPointToRay(p + (p - centre()) * 0.02f).at(5);
            const bool edge = p.x == 0 || p.x == 1000 || p.y == 0 || p.y == 500;
            if (edge) {
                EXPECT_FALSE(camera->frustum().contains(beyond)) << picture << " " << p.x;
            }
        }
    }
    camera->clearPictureIntrinsics();
    // A point straight above the view axis at the edge of the vertical view lands on the top
    // edge of the screen: the field of view is vertical.
    cameraNode->transform().setLocalPosition({});
    cameraNode->transform().setLocalEulerAngles({});
    const float up = 10 * std::tan(22.5f * 0.017453292f);
    const Vec3 top = camera->worldToScreenPoint({0, up, 10});
    EXPECT_NEAR(top.x, 500, 1e-2f);
    EXPECT_NEAR(top.y, 500, 1e-2f);
    EXPECT_NEAR(top.z, 10, 1e-4f);
    // Right of the view on a 2:1 screen: twice as far out as up.
    EXPECT_NEAR(camera->worldToScreenPoint({2 * up, 0, 10}).x, 1000, 1e-2f);
}

TEST_F(CameraTest, ProjectionMatrixMatchesScreenMapping) {
    cameraNode->transform().setLocalEulerAngles({0, 30, 0});
    camera->setPictureIntrinsics({{640, 480}, 600, 590, 290, 260});
    const Vec3 world{1.5f, -0.7f, 6};
    const engine::Mat4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    float c[4];
    for (int row = 0; row < 4; ++row)
        c[row] = clip.m[0][row] * world.x + clip.m[1][row] * world.y + clip.m[2][row] * world.z +
                 clip.m[3][row];
    const Vec3 screen = camera->worldToScreenPoint(world);
    EXPECT_NEAR((c[0] / c[3] + 1) * 500, screen.x, 1e-2f);
    EXPECT_NEAR((c[1] / c[3] + 1) * 250, screen.y, 1e-2f);
    EXPECT_NEAR(c[3], screen.z, 1e-4f);
    // Depth runs from -1 at the near plane to 1 at the far plane.
    const auto depth = [&](float z) {
        const auto& m = camera->projectionMatrix().m;
        return (m[2][2] * z + m[3][2]) / z;
    };
    EXPECT_NEAR(depth(camera->nearClip()), -1, 1e-4f);
    EXPECT_NEAR(depth(camera->farClip()), 1, 1e-3f);
}

TEST_F(CameraTest, APictureSeenThroughCoversTheScreenAtItsPrincipalPoint) {
    // 640 x 480 on the 1000 x 500 screen: scaled by 1000 / 640, 125 px cropped top and bottom.
    const float k = 1000.0f / 640.0f;
    camera->setPictureIntrinsics({{640, 480}, 600, 590, 290, 260});
    // The principal point's pixel, 290..291 across and 260..261 down, in screen pixels from
    // the bottom-left.
    const Vec3 axis = camera->worldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(axis.x, 290.5f * k, 1e-3f);
    EXPECT_NEAR(axis.y, 500 - (260.5f * k - 125), 1e-3f);
    // 100 px of the picture to the right of it and up.
    const Vec3 off = camera->worldToScreenPoint({100.0f / 600 * 3, 100.0f / 590 * 3, 3});
    EXPECT_NEAR(off.x - axis.x, 100 * k, 1e-2f);
    EXPECT_NEAR(off.y - axis.y, 100 * k, 1e-2f);
    // Invalid intrinsics leave the field of view.
    camera->setPictureIntrinsics({{640, 480}, 0, 0, 320, 240});
    EXPECT_FALSE(camera->pictureIntrinsics());
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 3}).x, 500, 1e-3f);
}

TEST_F(CameraTest, MainIsFirstEnabledCameraTaggedMain) {
    auto& other = eng.createNode("other").addComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);  // `other` is not tagged
    other.setTaggedMain(true);
    EXPECT_EQ(Camera::main(), camera);  // enabled later
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
    camera->setEnabled(true);
    EXPECT_EQ(Camera::main(), &other);  // now the later one of the two
    other.node().setActive(false);
    EXPECT_EQ(Camera::main(), camera);
    eng.destroy(*cameraNode);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, APortraitPositionHoldsWhileTheScreenIsTallerThanWide) {
    // A camera that looks from the side on a wide screen and from below on a tall one.
    cameraNode->transform().setLocalPosition({0.3f, 0, 0});
    cameraNode->addComponent<engine::PortraitPosition>().setPosition({0, -0.1f, 0});
    struct Case {
        Vec2 screen;
        Vec3 position;
    };
    const Case cases[] = {{{1000, 500}, {0.3f, 0, 0}},
                          {{500, 1000}, {0, -0.1f, 0}},
                          {{500, 500}, {0.3f, 0, 0}},
                          {{500, 1000}, {0, -0.1f, 0}}};
    for (const Case& c : cases) {
        eng.input().setScreenSize(c.screen);
        eng.step();
        EXPECT_TRUE(engine::nearlyEqual(cameraNode->transform().localPosition(), c.position))
            << c.screen.x << "x" << c.screen.y;
    }
}

}  // namespace
