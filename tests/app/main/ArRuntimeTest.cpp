#include <gtest/gtest.h>

#include "app/main/AppRuntime.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "testsupport/TempDir.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/ar/ScriptedBackend.h"

using namespace globelens;

namespace {

struct ArRuntime : ::testing::Test {
    testsupport::TempDir data;

    static void addTrackingScene(AppRuntime& app) {
        app.engine().scenes().add("Tracking", [](engine::Scene& s) {
            s.createNode("Camera").addComponent<tracker::ArCamera>();
            s.createNode("Target").addComponent<tracker::ImageTarget>("1");
        });
        app.engine().loadScene("Tracking");
    }
    static tracker::ImageTarget& target(AppRuntime& app) {
        return *app.engine().find("Target")->getComponent<tracker::ImageTarget>();
    }
};

TEST_F(ArRuntime, ScriptedGlobeTargetsAreFoundWithoutADatasetFile) {
    AppRuntime app{AppOptions{GLOBELENS_ASSETS_DIR, data.path()}};
    ASSERT_NE(app.scriptedTracker(), nullptr);
    addTrackingScene(app);
    app.engine().step();
    app.scriptedTracker()->setFound("1", {{0, 0, 0.5f}, {}});
    app.engine().step();
    EXPECT_TRUE(target(app).isFound());
    // Only the scene's own target: nothing was added for the other trackables.
    EXPECT_EQ(app.engine().find("ImageTarget_1"), nullptr);
    app.scriptedTracker()->setLost("1");
    app.engine().step();
    EXPECT_FALSE(target(app).isFound());
}

TEST_F(ArRuntime, WithoutScriptedTrackablesNothingIsTrackable) {
    AppOptions options{GLOBELENS_ASSETS_DIR, data.path()};
    options.scriptedTrackables.clear();
    AppRuntime app{options};
    addTrackingScene(app);
    app.engine().step();
    app.scriptedTracker()->setFound("1");
    app.engine().step();
    EXPECT_FALSE(target(app).isFound());
}

TEST_F(ArRuntime, ThePackagedMaterialsAreNamedWithPicturesOfThePackage) {
    AppRuntime app{AppOptions{GLOBELENS_ASSETS_DIR, data.path()}};
    auto* materials = app.engine().system<engine::MaterialLibrary>();
    ASSERT_NE(materials, nullptr);
    const auto& resources = app.engine().service<engine::Resources>();
    for (const char* name : {"Mask", "Earth"}) {
        SCOPED_TRACE(name);
        const engine::Material* m = materials->find(name);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(resources.resolve(m->texturePath, engine::ResourceKind::Picture))
            << m->texturePath;
    }
}

}  // namespace
