#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Scene3d.h"

// An engine with the 3D systems and a main camera at the origin looking along +z, on a
// 1000 x 500 screen.
class SceneFixture : public ::testing::Test {
  protected:
    SceneFixture() {
        engine::addScene3dSystems(eng);
        eng.input().setScreenSize({1000, 500});
        cameraNode = &eng.createNode("camera");
        camera = &cameraNode->addComponent<engine::Camera>();
        camera->setTaggedMain(true);
    }

    engine::Node& place(const char* name, engine::Vec3 position) {
        engine::Node& n = eng.createNode(name);
        n.transform().setLocalPosition(position);
        return n;
    }

    engine::Vec2 centre() const { return {500, 250}; }

    engine::Engine eng;
    engine::Node* cameraNode = nullptr;
    engine::Camera* camera = nullptr;
};
