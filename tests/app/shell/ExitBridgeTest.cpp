#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "app/shell/AndroidActivity.h"
#include "app/shell/ExitManger.h"
#include "app/shell/UTO.h"
#include "engine/PictureShare.h"

using namespace globelens;
namespace fs = std::filesystem;

namespace {

struct RecordingActivity : AndroidActivity {
    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> arguments;
    void call(const std::string& method, const std::vector<std::string>& args) override {
        calls.push_back(method + "(" + std::to_string(args.size()) + ")");
        arguments.push_back(args);
    }
};

// The desktop's share with a stand-in viewer whose end the test can wait for.
struct ViewerWatch : engine::DesktopPictureShare {
    std::shared_future<int> last;
    explicit ViewerWatch(std::string viewer)
        : DesktopPictureShare(engine::userPicturesFolder, std::move(viewer)) {}
    std::shared_future<int> view(const std::filesystem::path& picture) override {
        return last = DesktopPictureShare::view(picture);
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
            auto& tip = game.createChild("Tip");
            tip.addComponent<engine::ui::Text>();
            tip.setActive(false);
            game.addComponent<GameControl>().tip = &tip;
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

TEST_F(ExitBridge, ShareOnAndroidHandsTheTargetThenThePathToTheActivity) {
    start(platformType::Android);
    UTO::GetInstance()->Share("2", "/data/Test.png");
    EXPECT_EQ(activity->calls, std::vector<std::string>{"AndroidShare(2)"});
    EXPECT_EQ(activity->arguments[0], (std::vector<std::string>{"2", "/data/Test.png"}));
    EXPECT_FALSE(logged(engine::LogLevel::Info, "2:/data/Test.png"));
}

TEST_F(ExitBridge, ShareOnTheDesktopKeepsACopyAmongThePicturesOrOpensTheViewer) {
    testsupport::TempDir pictures;
    ::setenv("XDG_PICTURES_DIR", pictures.path().string().c_str(), 1);
    const fs::path record = data.path() / "viewer.txt";
    const std::string viewer =
        data.write("viewer", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + "'\n");
    ::chmod(viewer.c_str(), 0700);
    auto share = std::make_shared<ViewerWatch>(viewer);
    eng->provide<engine::PictureShare>(share);
    start(platformType::None);
    const std::string photo = data.write("Test.png", "the shot");

    UTO::GetInstance()->Share("1", photo);
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_TRUE(logged(engine::LogLevel::Info, "1:" + photo));
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(pictures.path()))
        kept.push_back(entry.path().filename().string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::regex_match(kept[0], std::regex(R"(GlobeLens-Main-\d{8}-\d{6}\.png)")))
        << kept[0];
    EXPECT_TRUE(control().tip->activeSelf());
    EXPECT_EQ(control().tip->getComponent<engine::ui::Text>()->text(), "照片已保存：" + kept[0]);

    UTO::GetInstance()->Share("2", photo);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "2:" + photo));
    ASSERT_TRUE(share->last.valid());
    EXPECT_EQ(share->last.get(), 0);
    std::ifstream in(record);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), photo);
    EXPECT_TRUE(activity->calls.empty());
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
