#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/BoxCollider.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SphereCollider.h"
#include "engine/scenedata/ComponentFactory.h"
#include "engine/scenedata/MaterialTable.h"
#include "engine/scenedata/Scene3dComponents.h"
#include "engine/scenedata/SceneDataError.h"
#include "engine/scenedata/SceneDataLoader.h"

using engine::Node;
using engine::Vec3;
using engine::scenedata::SceneDataError;

namespace {

struct Scene3dData : ::testing::Test {
    engine::Engine eng;
    std::shared_ptr<engine::MaterialLibrary> materials =
        std::make_shared<engine::MaterialLibrary>();
    std::shared_ptr<engine::scenedata::ComponentFactory> factory =
        std::make_shared<engine::scenedata::ComponentFactory>();
    engine::scenedata::SceneDataLoader loader{nullptr, factory};

    Scene3dData() {
        eng.addSystem(materials);
        engine::scenedata::registerScene3dComponents(*factory);
        const auto table = engine::JsonDocument::parse(
            R"({"Materials": [{"name": "Mask", "color": "#80C0FF40"},
                              {"name": "Earth", "texture": "Pictures/Earth"}]})",
            "File/Json/Materials");
        engine::scenedata::loadMaterialTable(table, *materials);
    }

    Node& build(const std::string& components) {
        Node& root = eng.createNode("T");
        loader.buildTemplateFromText(R"({"root": {"components": )" + components + "}}",
                                     "Templates/T", root);
        return root;
    }
};

TEST_F(Scene3dData, MaterialTableGivesNamedMaterials) {
    const engine::Material* mask = materials->find("Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->texturePath.empty());
    EXPECT_FLOAT_EQ(mask->color.b, 1.0f);
    EXPECT_FLOAT_EQ(mask->color.a, 0x40 / 255.0f);
    const engine::Material* earth = materials->find("Earth");
    ASSERT_NE(earth, nullptr);
    EXPECT_EQ(earth->texturePath, "Pictures/Earth");
    EXPECT_EQ(earth->color, engine::Rgba{});  // white when not given

    const auto bad = engine::JsonDocument::parse(
        R"({"Materials": [{"name": "X", "color": "red"}]})", "File/Json/Materials");
    EXPECT_THROW(engine::scenedata::loadMaterialTable(bad, *materials), engine::JsonError);
}

TEST_F(Scene3dData, CameraMeshAndColliders) {
    Node& n = build(R"([
        {"type": "Camera", "fieldOfView": 60, "near": 0.01, "far": 50, "taggedMain": true},
        {"type": "MeshRenderer", "mesh": "Sphere", "material": "Mask", "color": "#FF000080",
         "bounds": {"center": [0, 1, 0], "size": [2, 2, 2]}, "occludes": true},
        {"type": "SphereCollider", "center": [0, 0.5, 0], "radius": 0.25},
        {"type": "BoxCollider", "size": [1, 2, 3]}])");
    auto* camera = n.getComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60);
    EXPECT_FLOAT_EQ(camera->nearClip(), 0.01f);
    EXPECT_FLOAT_EQ(camera->farClip(), 50);
    EXPECT_TRUE(camera->taggedMain());

    auto* mesh = n.getComponent<engine::MeshRenderer>();
    EXPECT_EQ(mesh->mesh(), engine::MeshRef::of(engine::PrimitiveMesh::Sphere));
    // The named material with the colour written beside it.
    EXPECT_EQ(mesh->material().name, "Mask");
    EXPECT_EQ(mesh->material().color, (engine::Rgba{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(mesh->localBounds(), (engine::Bounds{{0, 1, 0}, {2, 2, 2}}));
    EXPECT_TRUE(mesh->occludes());
    EXPECT_FLOAT_EQ(n.getComponent<engine::SphereCollider>()->radius(), 0.25f);
    EXPECT_EQ(n.getComponent<engine::SphereCollider>()->center(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(n.getComponent<engine::BoxCollider>()->size(), (Vec3{1, 2, 3}));

    Node& other =
        build(R"([{"type": "MeshRenderer", "mesh": "Meshes/Dino", "texture": "P/Dino"}])");
    EXPECT_EQ(other.getComponent<engine::MeshRenderer>()->mesh(),
              engine::MeshRef::resource("Meshes/Dino"));
    EXPECT_EQ(other.getComponent<engine::MeshRenderer>()->material().texturePath, "P/Dino");
}

TEST_F(Scene3dData, ClipsAsTextsOrObjects) {
    Node& n = build(R"([{"type": "Animation", "playAutomatically": true, "defaultClip": "Walk",
        "clips": ["Roar:1.5", "Walk:2:loop",
                  {"name": "Nod", "length": 1, "rotation": [[0, [0, 0, 0]], [0.5, [20, 0, 0]]]}]}])");
    auto* animation = n.getComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->clips().size(), 3u);
    EXPECT_DOUBLE_EQ(animation->clipLength("Roar"), 1.5);
    EXPECT_FALSE(animation->clip("Roar")->loop);
    EXPECT_TRUE(animation->clip("Walk")->loop);
    const auto& nod = *animation->clip("Nod");
    ASSERT_EQ(nod.track.eulerAngles.size(), 2u);
    EXPECT_EQ(nod.track.eulerAngles[1].value, (Vec3{20, 0, 0}));
    EXPECT_FLOAT_EQ(nod.track.eulerAngles[1].time, 0.5f);
    EXPECT_EQ(animation->defaultClip(), "Walk");
    EXPECT_TRUE(animation->playAutomatically());

    // An animator gets one state and one bool per clip and rests in the named one.
    Node& a =
        build(R"([{"type": "Animator", "clips": ["Idle:2:loop", "Call:1"], "rest": "Idle"}])");
    auto* animator = a.getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->hasParameter("Idle"));
    EXPECT_TRUE(animator->hasParameter("Call"));
    EXPECT_EQ(animator->controller().defaultState, "Idle");
    ASSERT_NE(animator->controller().clip("Call"), nullptr);
    EXPECT_DOUBLE_EQ(animator->controller().clip("Call")->length, 1.0);
}

TEST_F(Scene3dData, MistakesAreSceneDataErrors) {
    const char* cases[][2] = {
        {R"([{"type": "MeshRenderer", "material": "Glass"}])",
         R"(MeshRenderer.material: no material "Glass" in the material library)"},
        {R"([{"type": "MeshRenderer", "mesh": ""}])", "a mesh resource path"},
        {R"([{"type": "Animation", "clips": ["Roar"]}])", "clip 0: expected a clip"},
        {R"([{"type": "Animation", "clips": ["Roar:long"]}])", "\"long\" is not a length"},
        {R"([{"type": "Animation", "clips": ["Roar:1:forever"]}])", "can only be loop"},
        {R"([{"type": "Animation", "clips": ["Roar:1", {"name": "Roar", "length": 2}]}])",
         "clip 1: the clip name \"Roar\" is used twice"},
        {R"([{"type": "Animation", "clips": [{"length": 2}]}])", "needs a \"name\""},
        {R"([{"type": "Animation", "clips": [{"name": "A", "position": [[0, [1, 2]]]}]}])",
         "clip 0.position key 0: expected [x, y, z]"},
        {R"([{"type": "Animator", "clips": ["Idle:1"], "rest": "Sleep"}])",
         "\"Sleep\" is not one of the animator's clips"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            build(text);
            ADD_FAILURE() << "no error";
        } catch (const SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
