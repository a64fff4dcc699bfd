#include "ShellFixture.h"
#include "app/shell/SceneLoader.h"
#include "app/shell/Scene_Manager.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/scene3d/MeshRenderer.h"

using namespace globelens;

namespace {

struct Trigger : ShellFixture {};

TEST_F(Trigger, EachEnablingOfTheRendererLoadsTheParentsSceneOnce) {
    int loads = 0;
    eng->scenes().add("Load", [&](engine::Scene&) { ++loads; });
    auto& parent = eng->createNode("KL");
    auto& trigger = parent.createChild("Door");
    auto& renderer = trigger.addComponent<engine::MeshRenderer>();
    trigger.addComponent<SceneLoader>();
    eng->keepAcrossLoads(parent);  // the loads replace the scene it would be in
    eng->run(3);
    EXPECT_FALSE(renderer.enabled());
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "KL");
    EXPECT_EQ(loads, 1);
    renderer.setEnabled(true);
    eng->run(3);
    EXPECT_FALSE(renderer.enabled());
    EXPECT_EQ(loads, 2);
}

}  // namespace
