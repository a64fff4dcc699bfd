#include <gtest/gtest.h>

#include "app/main/AppRuntime.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameControl.h"
#include "app/shell/UI_Manager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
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

// Every settings write fails, as on a full disk: the temporary file's name is taken by a
// folder that cannot be removed.
struct UnwritableSettings : ::testing::Test {
    testsupport::TempDir data;
    engine::ScopedLogCapture log;
    std::unique_ptr<AppRuntime> app;

    UnwritableSettings() {
        std::filesystem::create_directories(data.path() / "preferences.json.tmp" / "in-the-way");
        app = std::make_unique<AppRuntime>(AppOptions{GLOBELENS_ASSETS_DIR, data.path()});
    }
};

TEST_F(UnwritableSettings, TheMenuStillStartsAndTheUserIsToldOnce) {
    app->start();
    auto& eng = app->engine();
    for (int i = 0; i < 400 && eng.activeScene()->name() != "Main"; ++i)
        eng.step();
    eng.step();
    ASSERT_EQ(eng.activeScene()->name(), "Main");
    engine::Node* agreement = eng.find("AgreementPanel");
    ASSERT_NE(agreement, nullptr);
    EXPECT_TRUE(agreement->activeInHierarchy());
    EXPECT_NE(eng.find("MainStartBtn"), nullptr);

    GameControl* control = GameControl::find();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->tipstr, GameControl::kUnsavedTip);
    int errors = 0;
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Error) {
            ++errors;
            EXPECT_TRUE(e.text.starts_with("settings cannot be saved: ")) << e.text;
        }
    EXPECT_EQ(errors, 1);
    // The run goes on with the settings in memory.
    auto& prefs = eng.service<engine::Preferences>();
    EXPECT_EQ(prefs.getInt("Audio", 0), 1);
    EXPECT_TRUE(prefs.unsaved());
}

}  // namespace
