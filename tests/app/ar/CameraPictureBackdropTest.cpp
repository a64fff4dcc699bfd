#include <gtest/gtest.h>

#include "app/ar/CameraPictureBackdrop.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/CameraPicture.h"
#include "tracker/ar/ScriptedBackend.h"

namespace {

TEST(CameraPictureBackdrop, ShowsTheRunningCamerasPictureAndNothingWhenItIsOff) {
    engine::Engine eng;
    auto backend = std::make_shared<tracker::ScriptedBackend>();
    auto picture = std::make_shared<tracker::CameraPicture>();
    picture->width = 4;
    picture->height = 2;
    picture->pixels.assign(4 * 2 * 3, 200);
    backend->setPicture(picture);
    eng.addSystem(std::make_shared<tracker::ArEngine>(backend));
    auto& node = eng.createNode("JQARCamera");
    auto& camera = node.addComponent<tracker::ArCamera>();
    auto& backdrop = node.addComponent<globelens::CameraPictureBackdrop>();
    eng.run(3);
    ASSERT_EQ(engine::CameraBackdrop::current(), &backdrop);
    const auto frame = backdrop.frame();
    EXPECT_EQ(frame.width, 4);
    EXPECT_EQ(frame.channels, 3);
    EXPECT_FALSE(frame.empty());
    camera.setEnabled(false);
    eng.run(2);
    EXPECT_TRUE(backdrop.frame().empty());
}

}  // namespace
