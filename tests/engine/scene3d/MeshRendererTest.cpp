#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/Log.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/VisibilityListener.h"

using engine::MeshRenderer;
using engine::PrimitiveMesh;
using Lines = std::vector<std::string>;

namespace {

class Watcher : public engine::Component, public engine::VisibilityListener {
  public:
    explicit Watcher(Lines& lines) : lines_(lines) {}
    void onBecameVisible(MeshRenderer&) override { lines_.push_back("visible"); }
    void onBecameInvisible(MeshRenderer&) override { lines_.push_back("invisible"); }

  private:
    Lines& lines_;
};

using MeshRendererTest = SceneFixture;

TEST_F(MeshRendererTest, VisibilityFollowsTheMainCamerasView) {
    Lines lines;
    auto& ball = place("ball", {0, 0, 5});
    auto& renderer = ball.addComponent<MeshRenderer>(engine::MeshRef::of(PrimitiveMesh::Sphere));
    ball.addComponent<Watcher>(lines);
    EXPECT_FALSE(renderer.isVisible());  // nothing is seen before the first check
    eng.step();
    EXPECT_EQ(lines, (Lines{"visible"}));
    eng.step();  // no change, no news
    EXPECT_EQ(lines.size(), 1u);

    // The view is 2:1 and 60 degrees high. The ball's box reaches back to depth 5.5, where the
    // view reaches x = 6.35: the box is partly inside at x = 6.8 and gone at 6.9.
    ball.transform().setLocalPosition({6.8f, 0, 5});
    eng.step();
    EXPECT_EQ(lines.size(), 1u);
    ball.transform().setLocalPosition({6.9f, 0, 5});
    eng.step();
    EXPECT_EQ(lines, (Lines{"visible", "invisible"}));

    // Behind the camera, and past the far plane, nothing is seen either.
    ball.transform().setLocalPosition({0, 0, 2});
    eng.step();
    ball.transform().setLocalPosition({0, 0, -2});
    eng.step();
    ball.transform().setLocalPosition({0, 0, 2000});
    eng.step();
    EXPECT_EQ(lines, (Lines{"visible", "invisible", "visible", "invisible"}));

    // Disabling a seen renderer reports it unseen at once; turning the camera away counts too.
    ball.transform().setLocalPosition({0, 0, 5});
    eng.step();
    renderer.setEnabled(false);
    EXPECT_EQ(lines.back(), "invisible");
    renderer.setEnabled(true);
    eng.step();
    cameraNode->transform().setLocalEulerAngles({0, 90, 0});
    eng.step();
    EXPECT_EQ(lines, (Lines{"visible", "invisible", "visible", "invisible", "visible", "invisible",
                            "visible", "invisible"}));
    // Without a main camera nothing is seen.
    cameraNode->transform().setLocalEulerAngles({});
    eng.step();
    camera->setTaggedMain(false);
    eng.step();
    EXPECT_FALSE(renderer.isVisible());
}

TEST_F(MeshRendererTest, BoundsComeFromTheMeshUnlessSet) {
    auto& n = place("n", {0, 0, 5});
    n.transform().setLocalScale({2, 2, 2});
    auto& r = n.addComponent<MeshRenderer>(engine::MeshRef::of(PrimitiveMesh::Quad));
    EXPECT_EQ(r.worldBounds(), (engine::Bounds{{0, 0, 5}, {2, 2, 0}}));
    r.setMesh(engine::MeshRef::resource("models/globe"));
    EXPECT_EQ(r.worldBounds(), (engine::Bounds{{0, 0, 5}, {2, 2, 2}}));
    r.setLocalBounds({{0, 1, 0}, {1, 2, 1}});
    EXPECT_EQ(r.worldBounds(), (engine::Bounds{{0, 2, 5}, {2, 4, 2}}));
}

TEST_F(MeshRendererTest, MaterialSwapsByName) {
    auto* library = eng.system<engine::MaterialLibrary>();
    library->add({"Mask", "", {1, 1, 1, 0}});
    library->add({"Earth", "textures/earth", {}});
    auto& r = place("globe", {}).addComponent<MeshRenderer>();
    EXPECT_TRUE(r.setMaterialByName("Mask"));
    EXPECT_EQ(r.material().name, "Mask");
    EXPECT_EQ(r.material().color.a, 0);
    EXPECT_TRUE(r.setMaterialByName("Earth"));
    EXPECT_EQ(r.material().texturePath, "textures/earth");
    {
        engine::ScopedLogCapture log;
        EXPECT_FALSE(r.setMaterialByName("Moon"));
        EXPECT_TRUE(
            log.contains(engine::LogLevel::Warning, "material \"Moon\" not found for \"globe\""));
    }
    EXPECT_EQ(r.material().name, "Earth");  // kept
    // A material given by value is the renderer's own copy.
    engine::Material own{"Own", "t", {0.5f, 0.5f, 0.5f, 1}};
    r.setMaterial(own);
    own.texturePath = "changed";
    EXPECT_EQ(r.material().texturePath, "t");
}

}  // namespace
