#include <gtest/gtest.h>

#include "app/main/AppRuntime.h"
#include "app/shell/AudioManager.h"
#include "app/shell/UI_Manager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Slider.h"
#include "testsupport/TempDir.h"

using namespace globelens;

namespace {

// The packaged scenes, as a headless run sees them.
struct Boot : ::testing::Test {
    testsupport::TempDir data;
    engine::ScopedLogCapture log;
    AppRuntime app{AppOptions{GLOBELENS_ASSETS_DIR, data.path()}};

    std::string scene() { return app.engine().activeScene()->name(); }
};

TEST_F(Boot, StartSceneReachesMainThroughTheLoadingBarWithMusic) {
    app.start();
    auto& eng = app.engine();
    eng.step();
    auto* bgm = AudioManager::GetInstance().channel("BGM");
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_TRUE(bgm->loop());
    bool sawLoading = false;
    float fullest = 0;
    for (int i = 0; i < 400 && scene() != "Main"; ++i) {
        eng.step();
        if (scene() == "Load") {
            sawLoading = true;
            if (auto* bar = UI_Manager::GetInstance().GetGameObject("LoadSlider"))
                fullest = std::max(fullest, bar->getComponent<engine::ui::Slider>()->value());
        }
    }
    EXPECT_TRUE(sawLoading);
    EXPECT_FLOAT_EQ(fullest, 1.0f);
    EXPECT_EQ(scene(), "Main");
    EXPECT_TRUE(AudioManager::GetInstance().channel("BGM")->isPlaying());
    EXPECT_NE(eng.find("Game"), nullptr);
    for (const auto& e : log.entries())
        EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}

}  // namespace
