#include <string>
#include <vector>

#include "StartupFixture.h"
#include "app/shell/AndroidActivity.h"
#include "app/shell/ExitManger.h"
#include "app/shell/UTO.h"

using namespace globelens;

namespace {

struct RecordingActivity : AndroidActivity {
    std::vector<std::string> calls;
    void call(const std::string& method, const std::vector<std::string>& arguments) override {
        calls.push_back(method + "(" + std::to_string(arguments.size()) + ")");
    }
};

// The start scene with a bridge, brought to the stand-in main scene.
struct ExitBridge : StartupFixture {
    std::shared_ptr<RecordingActivity> activity = std::make_shared<RecordingActivity>();

    void start(platformType platform) {
        eng->provide<AndroidActivity>(activity);
        eng->scenes().add("Start", [platform](engine::Scene& s) {
            s.createNode("Audios").addComponent<AudioBase>();
            auto& game = s.createNode("Game");
            game.addComponent<GameControl>();
            s.createNode("UTO").addComponent<UTO>().platform = platform;
        });
        eng->scenes().add("Exit", [](engine::Scene& s) {
            s.createNode("ExitManger").addComponent<ExitManger>();
        });
        boot();
        for (int i = 0; i < 300 && sceneName() != "Main"; ++i)
            eng->step();
        ASSERT_EQ(sceneName(), "Main");
    }
    void leaveThroughExit() {
        log.sink().clear();
        eng->loadScene("Exit");
        eng->step();
        eng->step();
    }
};

TEST_F(ExitBridge, TheBridgeSurvivesSceneChangesAndIsFoundOnce) {
    start(platformType::None);
    UTO* bridge = UTO::GetInstance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->node().name(), "UTO");
    EXPECT_EQ(bridge->jo, nullptr);
    EXPECT_EQ(UTO::GetInstance(), bridge);
}

TEST_F(ExitBridge, ReturnOnTheDesktopDropsThePersistentObjectsAndEndsTheRun) {
    start(platformType::None);
    ASSERT_NE(channel("BGM"), nullptr);
    leaveThroughExit();
    EXPECT_TRUE(logged(engine::LogLevel::Info, "退出"));
    EXPECT_TRUE(eng->quitRequested());
    EXPECT_EQ(eng->find("Game"), nullptr);
    EXPECT_EQ(eng->find("Audios"), nullptr);
    EXPECT_EQ(eng->find("UTO"), nullptr);
    EXPECT_EQ(UTO::GetInstance(), nullptr);
    EXPECT_EQ(channel("BGM"), nullptr);
    EXPECT_TRUE(activity->calls.empty());
}

TEST_F(ExitBridge, ReturnOnAndroidHandsBackToTheActivity) {
    start(platformType::Android);
    EXPECT_EQ(UTO::GetInstance()->jo, activity.get());
    leaveThroughExit();
    EXPECT_EQ(activity->calls, std::vector<std::string>{"AndroidReturn(0)"});
    EXPECT_FALSE(logged(engine::LogLevel::Info, "退出"));
    EXPECT_EQ(eng->find("Game"), nullptr);
    EXPECT_EQ(eng->find("UTO"), nullptr);
}

TEST_F(ExitBridge, AnExitSceneWithoutABridgeStillEndsTheRun) {
    eng->scenes().add(
        "Exit", [](engine::Scene& s) { s.createNode("ExitManger").addComponent<ExitManger>(); });
    eng->loadScene("Exit");
    eng->step();
    eng->step();
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "UTO不存在"));
    EXPECT_TRUE(eng->quitRequested());
}

}  // namespace
