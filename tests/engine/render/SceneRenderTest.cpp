#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "RenderFixture.h"
#include "engine/render/CameraBackdrop.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;

namespace {

engine::Material material(const std::string& name, const std::string& texture, engine::Rgba c) {
    return {name, texture, c};
}

}  // namespace

// A main camera at the origin looking along +z with a 60 degree view; things stand at the
// distance where the view is 0.715 units high, as the app's fixed view has them.
struct SceneRender : RenderFixture {
    Node& cameraNode = eng.createNode("Main Camera");
    engine::Camera& camera = cameraNode.addComponent<engine::Camera>();
    const float distance = 0.3575f / std::tan(30.0f * 0.017453292f);

    SceneRender() { camera.setTaggedMain(true); }

    engine::MeshRenderer& mesh(const std::string& name, engine::PrimitiveMesh shape, Vec3 at,
                               float scale, const engine::Material& m) {
        Node& n = eng.createNode(name);
        n.transform().setLocalPosition(at);
        n.transform().setLocalScale({scale, scale, scale});
        auto& r = n.addComponent<engine::MeshRenderer>(engine::MeshRef::of(shape));
        r.setMaterial(m);
        return r;
    }

    // The globe's picture: left half (west) blue, right half (east) green.
    void writeEarth() {
        writePicture("Textures/Earth", 256, 128, {30, 80, 200, 255}, {40, 180, 60, 255});
    }
};

TEST_F(SceneRender, TheGlobeCoversTheScreenCentreAndLeavesTheCornersToTheBackdrop) {
    writeEarth();
    mesh("JQEarth", engine::PrimitiveMesh::Sphere, {0, 0, distance}, 0.6f,
         material("Earth", "Textures/Earth", {1, 1, 1, 1}));
    const engine::Picture shot = frame();
    EXPECT_GT(front->renderer().stats().triangles, 200u);
    EXPECT_EQ(probe(shot, Rect{{560, 300}, {160, 120}}, kBackdrop).differing, 160 * 120);
    // The globe is round: about pi/4 of its bounding square, and nothing in the corners.
    // A sphere's outline is seen under the angle asin(r / distance).
    const float radius = std::tan(std::asin(0.3f / distance)) / std::tan(0.5236f) * 360.0f;
    const Rect square{{640 - radius, 360 - radius}, {2 * radius, 2 * radius}};
    EXPECT_NEAR(probe(shot, square, kBackdrop).differingShare(), 3.14159 / 4, 0.03);
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1180, 0}, Vec2{0, 620}, Vec2{1180, 620}})
        EXPECT_EQ(probe(shot, Rect{corner, {100, 100}}, kBackdrop).differing, 0);
    // Longitude 0 faces the camera: the west half of the map on the left, the east on the right.
    const RegionStats west = probe(shot, Rect{{640 - radius * 0.6f, 340}, {40, 40}}, kBackdrop);
    const RegionStats east =
        probe(shot, Rect{{640 + radius * 0.6f - 40, 340}, {40, 40}}, kBackdrop);
    EXPECT_GT(west.b, west.g);
    EXPECT_GT(east.g, east.b);
}

TEST_F(SceneRender, MaskAndEarthMaterialsLookClearlyDifferent) {
    writeEarth();
    auto& globe = mesh("Globe", engine::PrimitiveMesh::Sphere, {0, 0, distance}, 0.6f,
                       material("Earth", "Textures/Earth", {1, 1, 1, 1}));
    const Rect centre{{600, 330}, {80, 60}};
    const RegionStats earth = probe(frame(), centre, kBackdrop);
    globe.setMaterial(material("Mask", "", {0.6f, 0.9f, 1.0f, 0.35f}));
    const RegionStats mask = probe(frame(), centre, kBackdrop);
    // The earth hides the backdrop; the mask lets it show through, tinted.
    EXPECT_EQ(earth.differing, earth.pixels);
    EXPECT_GT(
        std::fabs(mask.r - earth.r) + std::fabs(mask.g - earth.g) + std::fabs(mask.b - earth.b),
        120);
    // Opaque, the tint would be green-blue; a third of it over the magenta backdrop stays
    // mostly magenta.
    EXPECT_GT(mask.r, earth.r + 60);
    EXPECT_LT(mask.g, 150);
    EXPECT_GT(mask.g, 60);
}

TEST_F(SceneRender, NearerObjectsCoverFartherOnesWhateverTheirOrder) {
    for (bool nearFirst : {false, true}) {
        SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
        std::vector<Node*> made;
        const auto red = [&] {
            made.push_back(&mesh("Far", engine::PrimitiveMesh::Cube, {0, 0, distance * 2}, 0.3f,
                                 material("Red", "", {0.9f, 0.1f, 0.1f, 1}))
                                .node());
        };
        const auto blue = [&] {
            made.push_back(&mesh("Near", engine::PrimitiveMesh::Quad, {0.05f, 0, distance}, 0.2f,
                                 material("Blue", "", {0.1f, 0.2f, 0.9f, 1}))
                                .node());
        };
        if (nearFirst) {
            blue();
            red();
        } else {
            red();
            blue();
        }
        const RegionStats overlap = probe(frame(), Rect{{640, 350}, {20, 20}}, kBackdrop);
        EXPECT_GT(overlap.b, 150);
        EXPECT_LT(overlap.r, 80);
        for (Node* n : made)
            eng.destroy(*n);
    }
}

TEST_F(SceneRender, ObjectsBehindTheCameraOrWithoutAMainCameraAreNotDrawn) {
    mesh("Behind", engine::PrimitiveMesh::Cube, {0, 0, -2}, 1, material("Red", "", {1, 0, 0, 1}));
    EXPECT_EQ(probe(frame(), Rect{{0, 0}, {1280, 720}}, kBackdrop).differing, 0);
    mesh("Ahead", engine::PrimitiveMesh::Cube, {0, 0, 2}, 1, material("Red", "", {1, 0, 0, 1}));
    EXPECT_GT(probe(frame(), Rect{{600, 330}, {80, 60}}, kBackdrop).differing, 0);
    camera.setEnabled(false);
    EXPECT_EQ(probe(frame(), Rect{{0, 0}, {1280, 720}}, kBackdrop).differing, 0);
}

TEST_F(SceneRender, ACameraPictureReplacesTheBackdropWhileItsComponentIsOn) {
    auto& backdrop = cameraNode.addComponent<engine::CameraBackdrop>();
    auto picture = std::make_shared<engine::Picture>(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture->set(x, y, {90, 200, 120, 255});
    backdrop.setPicture(picture);
    const Color green{90, 200, 120, 255};
    EXPECT_EQ(probe(frame(), Rect{{0, 0}, {1280, 720}}, green).differing, 0);

    // A camera that delivers grey pictures through a source, and has none while off.
    bool running = true;
    auto grey = std::make_shared<std::vector<std::uint8_t>>(32 * 24, std::uint8_t{128});
    backdrop.setSource([&]() -> engine::BackdropFrame {
        if (!running)
            return {};
        return {32, 24, 1, grey->data(), 7, grey};
    });
    EXPECT_EQ(probe(frame(), Rect{{0, 0}, {1280, 720}}, Color{128, 128, 128, 255}).differing, 0);
    // Packed red, green, blue, as the tracker's camera delivers them: each channel in its place.
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 32 * 24; ++i)
        rgb.insert(rgb.end(), {200, 100, 30});
    auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(rgb));
    backdrop.setSource(
        [&]() -> engine::BackdropFrame { return {32, 24, 3, shared->data(), 8, shared}; });
    EXPECT_EQ(probe(frame(), Rect{{0, 0}, {1280, 720}}, Color{200, 100, 30, 255}).differing, 0);
    backdrop.setSource([&]() -> engine::BackdropFrame {
        if (!running)
            return {};
        return {32, 24, 1, grey->data(), 9, grey};
    });
    running = false;
    EXPECT_EQ(probe(frame(), Rect{{0, 0}, {1280, 720}}, kBackdrop).differing, 0);
    running = true;
    backdrop.setEnabled(false);
    EXPECT_EQ(probe(frame(), Rect{{0, 0}, {1280, 720}}, kBackdrop).differing, 0);
}

TEST_F(SceneRender, APictureCardStandsInForAMeshResource) {
    writePicture("UI/Art/Cards/KL/Tyrannosaurus", 32, 32, {240, 200, 40, 255}, {240, 200, 40, 255});
    Node& n = eng.createNode("Tyrannosaurus");
    n.transform().setLocalPosition({0, 0, distance});
    n.transform().setLocalScale({0.2f, 0.2f, 0.2f});
    auto& r =
        n.addComponent<engine::MeshRenderer>(engine::MeshRef::resource("Models/Tyrannosaurus"));
    r.setMaterial(material("Card", "UI/Art/Cards/KL/Tyrannosaurus", {1, 1, 1, 1}));
    const float half = 0.1f / 0.3575f * 360.0f;
    const engine::Picture shot = frame();
    EXPECT_EQ(probe(shot, Rect{{640 - half + 3, 360 - half + 3}, {2 * half - 6, 2 * half - 6}},
                    Color{240, 200, 40, 255})
                  .differing,
              0);
    EXPECT_EQ(probe(shot, Rect{{0, 0}, {640 - half - 3, 720}}, kBackdrop).differing, 0);
}

TEST_F(SceneRender, AFarCardIsDrawnFromAReducedPictureAndANearOneFromItsOwn) {
    // Black and white pixels in turn: sampled a texel a screen pixel, a far card would show
    // only some of them, in a pattern that changes as it moves.
    engine::Picture checker(256, 320);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            checker.set(x, y, {v, v, v, 255});
        }
    std::filesystem::create_directories(package.path() / "UI/Art/Cards/KL");
    engine::savePng(checker, (package.path() / "UI/Art/Cards/KL/Checker.png").string());
    const auto extremes = [&](float scale) {
        auto& card = mesh("Card", engine::PrimitiveMesh::Quad, {0, 0, distance}, scale,
                          material("Card", "UI/Art/Cards/KL/Checker", {1, 1, 1, 1}));
        card.node().transform().setLocalScale({scale * 0.8f, scale, 1});
        const float half = scale * 0.4f / 0.3575f * 360.0f;
        const engine::Picture shot = frame();
        int extreme = 0, pixels = 0;
        for (int y = static_cast<int>(360 - half + 2); y < 360 + half - 2; ++y)
            for (int x = static_cast<int>(640 - half + 2); x < 640 + half - 2; ++x, ++pixels)
                extreme += std::abs(shot.at(x, y).g - 128) > 100;
        card.node().setActive(false);
        return static_cast<float>(extreme) / static_cast<float>(pixels);
    };
    // About 40 pixels wide from 256: mostly grey.
    EXPECT_LT(extremes(0.05f), 0.1f);
    // Larger than its picture: the picture's own pixels.
    EXPECT_GT(extremes(0.6f), 0.9f);
}

// Black lines every fourth texel, a ninth of the picture on average (143 of 255 green): a
// copy that keeps only some texels of each block loses the lines or keeps only them, which
// the checker above, grey at any even step, does not show.
TEST_F(SceneRender, ACardFarSmallerThanItsPictureKeepsItsMeanAndHoldsStillAsItMoves) {
    engine::Picture lines(256, 320);
    for (int y = 0; y < lines.height(); ++y)
        for (int x = 0; x < lines.width(); ++x) {
            const std::uint8_t v = x % 4 == 0 || y % 4 == 0 ? 0 : 255;
            lines.set(x, y, {v, v, v, 255});
        }
    std::filesystem::create_directories(package.path() / "UI/Art/Cards/KL");
    engine::savePng(lines, (package.path() / "UI/Art/Cards/KL/Lines.png").string());
    const float unit = 0.3575f / 360.0f;  // a screen pixel, at `distance`
    // Texels a screen pixel.
    for (float ratio : {3.0f, 5.0f, 9.0f, 14.0f}) {
        SCOPED_TRACE(testing::Message() << ratio << " texels a pixel");
        const float w = 256 / ratio, h = 320 / ratio;
        const Rect inside{{640 - w / 2 + 3, 360 - h / 2 + 3}, {w - 6, h - 6}};
        std::optional<engine::Picture> before;
        // Swaying by quarter pixels.
        for (float sway : {0.0f, 0.25f, 0.5f, 0.75f}) {
            auto& card = mesh("Card", engine::PrimitiveMesh::Quad,
                              {sway * unit, sway * 0.7f * unit, distance}, 1,
                              material("Card", "UI/Art/Cards/KL/Lines", {1, 1, 1, 1}));
            card.node().transform().setLocalScale({w * unit, h * unit, 1});
            const engine::Picture shot = frame();
            eng.destroy(card.node());
            const RegionStats seen = probe(shot, inside, {143, 143, 143, 255}, 96);
            EXPECT_NEAR(seen.g, 143, 12);
            EXPECT_LT(seen.differingShare(), 0.05);
            // What shimmers changes the look of whole patches from one place to the next.
            int changed = 0;
            if (before)
                for (float y = inside.min.y; y + 6 <= inside.max().y; y += 6)
                    for (float x = inside.min.x; x + 6 <= inside.max().x; x += 6) {
                        const Rect patch{{x, y}, {6, 6}};
                        changed += std::fabs(probe(shot, patch, kBackdrop).g -
                                             probe(*before, patch, kBackdrop).g) > 8;
                    }
            EXPECT_EQ(changed, 0);
            before = shot;
        }
    }
}

TEST_F(SceneRender, TheUiIsDrawnOverTheThreeDimensionalView) {
    mesh("Globe", engine::PrimitiveMesh::Sphere, {0, 0, distance}, 0.6f,
         material("Plain", "", {0.2f, 0.6f, 0.9f, 1}));
    box("Banner", *root, 0, 310, 1280, 100, {250, 250, 250, 255});
    const engine::Picture shot = frame();
    EXPECT_EQ(probe(shot, Rect{{0, 312}, {1280, 96}}, {250, 250, 250, 255}).differing, 0);
    EXPECT_GT(probe(shot, Rect{{600, 420}, {80, 40}}, kBackdrop).differing, 0);
}

namespace {

// The mean screen point (bottom-left origin, pixel centres at .5) of the pixels that `is`
// picks; nullopt when there are none.
template <typename Pick>
std::optional<Vec2> centroid(const engine::Picture& p, Pick is) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (is(p.at(x, y))) {
                sx += x + 0.5;
                sy += p.height() - y - 0.5;
                ++n;
            }
    if (n == 0)
        return std::nullopt;
    return Vec2{static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

}  // namespace

TEST_F(SceneRender, APointSeenThroughTheCameraPictureLandsWhereThePictureShowsIt) {
    // A 640 x 480 camera picture, grey with red dots, and the camera's model with its
    // principal point off the centre, as a calibrated camera has it.
    const engine::CameraIntrinsics k{{640, 480}, 520, 515, 300.5f, 257.25f};
    camera.setPictureIntrinsics(k);
    auto picture = std::make_shared<engine::Picture>(640, 480);
    const auto paint = [&](int u, int v, Color c) {
        for (int y = v - 1; y <= v + 1; ++y)
            for (int x = u - 1; x <= u + 1; ++x)
                picture->set(x, y, c);
    };
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            picture->set(x, y, {128, 128, 128, 255});
    auto& backdrop = cameraNode.addComponent<engine::CameraBackdrop>();
    const auto red = [](Color c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    const auto blue = [](Color c) { return c.b > 200 && c.r < 60 && c.g < 60; };

    // Points every screen shape shows: the cover crop keeps the middle of the picture.
    const int dots[][2] = {{232, 250}, {400, 100}, {320, 400}};
    // Each shape after the first is a resize of the window.
    const Vec2 screens[] = {{1280, 720}, {1024, 768}, {720, 1560}, {900, 900}};
    for (Vec2 screen : screens) {
        front->resize(screen);
        for (const auto& dot : dots) {
            SCOPED_TRACE(testing::Message()
                         << screen.x << "x" << screen.y << " dot " << dot[0] << "," << dot[1]);
            paint(dot[0], dot[1], {255, 0, 0, 255});
            backdrop.setPicture(picture);
            const auto shown = centroid(frame(), red);
            paint(dot[0], dot[1], {128, 128, 128, 255});
            backdrop.setPicture(picture);
            ASSERT_TRUE(shown);

            // A small card on the ray through the dot's centre, 1.5 units away.
            const float z = 1.5f;
            const Vec3 at{(static_cast<float>(dot[0]) - k.cx) / k.fx * z,
                          -(static_cast<float>(dot[1]) - k.cy) / k.fy * z, z};
            auto& card = mesh("Card", engine::PrimitiveMesh::Quad, at, 0.03f,
                              material("Blue", "", {0, 0, 1, 1}));
            const engine::Picture shot = frame();
            card.node().setActive(false);
            const auto drawn = centroid(shot, blue);
            ASSERT_TRUE(drawn);
            EXPECT_NEAR(drawn->x, shown->x, 1.0f);
            EXPECT_NEAR(drawn->y, shown->y, 1.0f);
            const Vec3 projected = camera.worldToScreenPoint(at);
            EXPECT_NEAR(projected.x, shown->x, 1.0f);
            EXPECT_NEAR(projected.y, shown->y, 1.0f);
        }
    }
}

// A see-through shape that occludes hides what lies behind it, drawn in front of it or not,
// and clips what is partly behind it at its outline; what stands in front stays drawn.
TEST_F(SceneRender, OccludingShapesHideWhatLiesBehindThemEvenWhenSeeThrough) {
    const engine::Material mask = material("Mask", "", {0.6f, 0.9f, 1.0f, 0.35f});
    const engine::Material yellow = material("Card", "", {1, 0.9f, 0.1f, 1});
    // Yellow turns the magenta backdrop's blue down, the mask's tint keeps it up.
    const auto yellowIn = [&](const engine::Picture& shot, Rect r) {
        return probe(shot, r, kBackdrop).b < 150;
    };
    // One screen pixel at depth z, in world units (the view is 60 degrees high).
    const auto px = [](float z) { return z * std::tan(30.0f * 0.017453292f) / 360.0f; };
    const float farZ = distance + 0.6f, nearZ = distance - 0.3f;
    for (engine::PrimitiveMesh shape :
         {engine::PrimitiveMesh::Sphere, engine::PrimitiveMesh::Cube}) {
        SCOPED_TRACE(engine::toString(shape));
        // Outline at about 156 px from the centre for the sphere, 199 px for the cube.
        auto& globe = mesh("Globe", shape, {0, 0, distance}, 0.3f, mask);
        auto& behind =
            mesh("Behind", engine::PrimitiveMesh::Quad, {0, 0, farZ}, 50 * px(farZ), yellow);
        auto& ahead = mesh("Front", engine::PrimitiveMesh::Quad, {-60 * px(nearZ), 0, nearZ},
                           40 * px(nearZ), yellow);
        // From 100 to 300 px right of the centre, 40 px high: across the outline.
        auto& across =
            mesh("Across", engine::PrimitiveMesh::Quad, {200 * px(farZ), 0, farZ}, 1, yellow);
        across.node().transform().setLocalScale({200 * px(farZ), 40 * px(farZ), 1});

        const engine::Picture seenThrough = frame();
        EXPECT_TRUE(yellowIn(seenThrough, Rect{{630, 350}, {20, 20}}));
        EXPECT_TRUE(yellowIn(seenThrough, Rect{{750, 350}, {30, 20}}));

        globe.setOccludes(true);
        const engine::Picture shot = frame();
        const engine::Renderer& r = front->renderer();
        EXPECT_FALSE(yellowIn(shot, Rect{{630, 350}, {20, 20}}));  // behind: hidden
        EXPECT_FALSE(r.drew(behind));
        EXPECT_EQ(r.stats().occluded, 1u);
        EXPECT_TRUE(yellowIn(shot, Rect{{570, 350}, {20, 20}}));  // in front of the globe
        EXPECT_TRUE(r.drew(ahead));
        EXPECT_TRUE(r.drew(across));
        EXPECT_FALSE(yellowIn(shot, Rect{{745, 350}, {30, 20}}));  // inside the outline
        EXPECT_TRUE(yellowIn(shot, Rect{{880, 350}, {50, 20}}));   // outside it
        // The outline is cut finely: the clipped card reaches it within a few pixels.
        const float outline = shape == engine::PrimitiveMesh::Sphere ? 156 : 199;
        EXPECT_TRUE(yellowIn(shot, Rect{{640 + outline + 4, 350}, {6, 20}}));
        EXPECT_FALSE(yellowIn(shot, Rect{{640 + outline - 10, 350}, {6, 20}}));
        for (Node* n : {&globe.node(), &behind.node(), &ahead.node(), &across.node()})
            eng.destroy(*n);
    }
}

namespace {

// A flat card as the camera sees it (the fixture's camera frame is the world's): its centre
// and half-axes.
struct CardShape {
    Vec3 centre, halfU, halfV;
};

// Whether the ray through a screen point meets the card within its edges, ahead of the near
// plane, and is not stopped first by the sphere.
bool seesCard(const engine::ScreenProjection& view, Vec2 screen, const CardShape& card, float near,
              Vec3 sphere, float radius) {
    const Vec3 d = view.direction(screen);
    const Vec3 n = card.halfU.cross(card.halfV);
    if (std::fabs(n.dot(d)) < 1e-9f)
        return false;
    const float t = n.dot(card.centre) / n.dot(d);
    if (t < near * 1.01f)
        return false;
    const Vec3 off = d * t - card.centre;
    if (std::fabs(off.dot(card.halfU) / card.halfU.dot(card.halfU)) > 1 ||
        std::fabs(off.dot(card.halfV) / card.halfV.dot(card.halfV)) > 1)
        return false;
    const float a = d.dot(d), b = d.dot(sphere), c = sphere.dot(sphere) - radius * radius;
    const float disc = b * b - a * c;
    return disc <= 0 || (b - std::sqrt(disc)) / a > t;
}

// Pixels showing the backdrop though all of their neighbourhood (2 px each way) sees the card.
int backdropInside(const engine::Picture& shot, const engine::Camera& camera, const CardShape& card,
                   Vec3 sphere, float radius, Color backdrop) {
    const engine::ScreenProjection view = camera.screenProjection();
    // Where the card is, when it lies wholly ahead of the camera.
    int x0 = 0, x1 = shot.width(), row0 = 0, row1 = shot.height();
    const Vec3 corners[] = {
        card.centre - card.halfU - card.halfV, card.centre + card.halfU - card.halfV,
        card.centre + card.halfU + card.halfV, card.centre - card.halfU + card.halfV};
    if (std::all_of(std::begin(corners), std::end(corners), [](Vec3 p) { return p.z > 0; })) {
        x0 = shot.width(), x1 = 0, row0 = shot.height(), row1 = 0;
        for (Vec3 p : corners) {
            const Vec3 s = view.toScreen(p);
            x0 = std::min(x0, static_cast<int>(s.x) - 1);
            x1 = std::max(x1, static_cast<int>(s.x) + 2);
            row0 = std::min(row0, shot.height() - static_cast<int>(s.y) - 2);
            row1 = std::max(row1, shot.height() - static_cast<int>(s.y) + 1);
        }
        x0 = std::max(x0, 0), x1 = std::min(x1, shot.width());
        row0 = std::max(row0, 0), row1 = std::min(row1, shot.height());
    }
    int leaks = 0;
    for (int row = row0; row < row1; ++row)
        for (int x = x0; x < x1; ++x) {
            if (colourDistance(shot.at(x, row), backdrop) > 60)
                continue;
            const Vec2 p{x + 0.5f, static_cast<float>(shot.height() - row) - 0.5f};
            bool inside = true;
            for (int dy = -2; dy <= 2 && inside; dy += 2)
                for (int dx = -2; dx <= 2 && inside; dx += 2)
                    inside =
                        seesCard(view, p + Vec2{static_cast<float>(dx), static_cast<float>(dy)},
                                 card, camera.nearClip(), sphere, radius);
            leaks += inside;
        }
    return leaks;
}

}  // namespace

// A card is drawn as triangles: split along its diagonal, cut where it passes behind an
// occluding globe's outline or through the near plane (one close to the camera puts points
// far off the screen). Wherever the card is seen, the pieces meet without gaps, whatever the
// card's sub-pixel place and turn.
TEST_F(SceneRender, CutCardsShowNoBackdropWhereTheyAreSeen) {
    const Color yellow{240, 200, 40, 255};
    writePicture("UI/Art/Cards/KL/Plain", 64, 80, yellow, yellow);
    const engine::Material card = material("Card", "UI/Art/Cards/KL/Plain", {1, 1, 1, 1});
    auto& globe = mesh("Globe", engine::PrimitiveMesh::Sphere, {0, 0, distance}, 0.3f,
                       material("Plain", "", {0.2f, 0.6f, 0.9f, 1}));
    globe.setOccludes(true);
    const Vec3 sphere{0, 0, distance};
    const float radius = 0.15f;
    // One screen pixel at depth z, in world units.
    const auto px = [](float z) { return z * std::tan(30.0f * 0.017453292f) / 360.0f; };

    struct Case {
        const char* what;
        Vec2 at;      // screen pixels from the centre, at the card's depth
        float z;      // depth
        Vec2 size;    // in pixels at that depth
        Vec3 turn;    // Euler degrees
        bool facing;  // a mesh resource: a card facing the camera
        float near = 0.3f;
    };
    const float behind = distance + 0.08f;
    const Case cases[] = {
        {"whole, beside the globe", {-420, 120}, distance, {160, 200}, {0, 0, 17}, false},
        {"across the outline", {150, 30}, behind, {180, 220}, {0, 0, 0}, false},
        {"across the outline, turned", {135, -70}, behind, {170, 210}, {0, 0, 33}, false},
        {"across the outline, tilted", {-140, 60}, behind, {170, 210}, {20, 35, 12}, false},
        {"over the top", {30, 150}, behind, {200, 120}, {0, 0, 71}, false},
        {"facing the camera, across the outline", {155, 90}, behind, {160, 200}, {}, true},
        {"through the near plane", {-60, -20}, 0.36f, {400, 240}, {0, 72, 5}, false},
        {"through a near plane close to the camera",
         {-300, 10},
         0.3f,
         {1400, 300},
         {0, 80, 3},
         false,
         0.001f},
    };
    for (const Case& c : cases)
        for (Vec2 sub : {Vec2{0, 0}, Vec2{0.3f, 0.55f}, Vec2{0.71f, 0.18f}}) {
            SCOPED_TRACE(testing::Message() << c.what << " +" << sub.x << "," << sub.y);
            const float unit = px(c.z);
            camera.setNearClip(c.near);
            const Vec3 at{(c.at.x + sub.x) * unit, (c.at.y + sub.y) * unit, c.z};
            Node& n = eng.createNode("Card");
            n.transform().setLocalPosition(at);
            n.transform().setLocalEulerAngles(c.turn);
            n.transform().setLocalScale({c.size.x * unit, c.size.y * unit, 1});
            auto& r = n.addComponent<engine::MeshRenderer>(
                c.facing ? engine::MeshRef::resource("Models/Card")
                         : engine::MeshRef::of(engine::PrimitiveMesh::Quad));
            r.setMaterial(card);
            CardShape shape{at, {c.size.x * unit * 0.5f, 0, 0}, {0, c.size.y * unit * 0.5f, 0}};
            if (c.facing) {
                n.transform().setLocalScale({1, 1, 1});
                r.setLocalBounds({{0, 0, 0}, {c.size.x * unit, c.size.y * unit, 0}});
            } else {
                const engine::Mat4 world = n.transform().worldMatrix();
                shape.halfU = world.transformVector({0.5f, 0, 0});
                shape.halfV = world.transformVector({0, 0.5f, 0});
            }
            const engine::Picture shot = frame();
            EXPECT_TRUE(front->renderer().drew(r));
            EXPECT_EQ(backdropInside(shot, camera, shape, sphere, radius, kBackdrop), 0);
            eng.destroy(n);
        }
}
