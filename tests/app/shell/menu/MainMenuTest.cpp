#include <algorithm>

#include "PackagedApp.h"
#include "app/core/ManagerId.h"
#include "app/core/NoticeCenter.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/Scene_Manager.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tracker/ar/ArEngine.h"

using namespace globelens;

namespace {

struct MainMenu : PackagedApp {
    void SetUp() override { launch(); }

    engine::AudioSource* channel(const char* name) {
        return AudioManager::GetInstance().channel(name);
    }
    std::string caption(const std::string& name) {
        return member(name)->getComponent<engine::ui::Text>()->text();
    }
    engine::ui::Toggle& toggleOf(const char* name) {
        return *member(name)->getComponent<engine::ui::Toggle>();
    }
};

TEST_F(MainMenu, FirstLaunchShowsTheAgreementOverTheMenuWithMusicPlaying) {
    EXPECT_TRUE(shown("AgreementPanel"));
    EXPECT_TRUE(shown("MainStartBtn"));
    for (const char* closed : {"SetPanel", "PrivacyPanel", "UserPanel"})
        EXPECT_TRUE(hidden(closed)) << closed;
    EXPECT_TRUE(channel("BGM")->isPlaying());
    // The agreement panel covers the menu: its buttons cannot be reached.
    EXPECT_THROW(op->tap("MainStartBtn"), ScriptError);
    EXPECT_EQ(scene(), "Main");

    op->tap("AgreenBtn");
    EXPECT_TRUE(hidden("AgreementPanel"));
    EXPECT_EQ(pref("Auth"), 1);
    relaunch();
    EXPECT_TRUE(hidden("AgreementPanel"));
}

TEST_F(MainMenu, DecliningQuitsAndTheNextLaunchAsksAgain) {
    // The app quits on the finger going down: the release never comes.
    EXPECT_THROW(op->tap("DisagreenBtn"), AppQuit);
    EXPECT_TRUE(eng().quitRequested());
    // Nothing accepted, nothing stored: showing the agreement read the setting without writing.
    EXPECT_FALSE(prefs().hasKey("Auth"));
    relaunch();
    EXPECT_TRUE(shown("AgreementPanel"));
}

struct QuitButton {
    const char* button;
    bool viaSettings;
    const char* logLine;  // null: none
};

TEST_F(MainMenu, EveryQuitButtonEndsTheRunAtOnce) {
    // Declining first: it needs the agreement still open.
    const QuitButton cases[] = {{"DisagreenBtn", false, nullptr},
                                {"MainReturnBtn", false, "退出应用程序"},
                                {"SetAppExit", true, "退出应用"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        relaunch();
        if (std::string(c.button) != "DisagreenBtn" && shown("AgreementPanel"))
            op->tap("AgreenBtn");
        if (c.viaSettings)
            op->tap("MainSetBtn");
        log.sink().clear();
        EXPECT_THROW(op->tap(c.button), AppQuit);
        EXPECT_TRUE(eng().quitRequested());
        if (c.logLine) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Info, c.logLine));
        }
    }
}

TEST_F(MainMenu, SettingsOpenOnTheStoredValuesAndWriteThemBack) {
    beforeStart = [](AppRuntime& a) {
        auto& p = a.engine().service<engine::Preferences>();
        p.setInt("Audio", 0);
        p.setInt("AudioEffect", 1);
        p.setInt("Auth", 1);
    };
    relaunch();
    EXPECT_EQ(channel("BGM"), nullptr);
    op->tap("MainSetBtn");
    EXPECT_TRUE(shown("SetPanel"));
    EXPECT_FALSE(toggleOf("MusicToggle").isOn());
    EXPECT_TRUE(toggleOf("EffectToggle").isOn());
    EXPECT_EQ(member("LanguageDropdown")->getComponent<engine::ui::Dropdown>()->value(), 0);

    op->toggle("MusicToggle", true);
    EXPECT_EQ(pref("Audio"), 1);
    EXPECT_EQ(pref("AudioEffect"), 1);
    ASSERT_NE(channel("BGM"), nullptr);
    EXPECT_TRUE(channel("BGM")->isPlaying());
    EXPECT_TRUE(channel("BGM")->loop());

    op->toggle("EffectToggle", false);
    EXPECT_EQ(pref("AudioEffect"), 0);
    EXPECT_FALSE(channel("Effect")->isPlaying());
    op->toggle("MusicToggle", false);
    EXPECT_EQ(pref("Audio"), 0);
    EXPECT_EQ(channel("BGM")->state(), engine::PlayState::Paused);

    EXPECT_EQ(caption("MainStartBtnText"), "开始探索");
    op->select("LanguageDropdown", 1);
    EXPECT_EQ(pref("Language"), 1);
    EXPECT_EQ(caption("MainStartBtnText"), "Start exploring");
    EXPECT_EQ(caption("SetExitBtnText"), "Close");
    // A page hidden while the language changed shows it when it opens.
    op->tap("SetPriBtn");
    EXPECT_EQ(caption("PrivacyBodyText").substr(0, 11), "This policy");
    op->tap("PrivacyBtn");

    op->tap("SetExitBtn");
    EXPECT_TRUE(hidden("SetPanel"));
    op->tap("MainSetBtn");
    EXPECT_FALSE(toggleOf("MusicToggle").isOn());
    EXPECT_FALSE(toggleOf("EffectToggle").isOn());
    EXPECT_EQ(member("LanguageDropdown")->getComponent<engine::ui::Dropdown>()->value(), 1);
}

TEST_F(MainMenu, PolicyPagesOpenFromTheSettingsAndClose) {
    op->tap("AgreenBtn");
    op->tap("MainSetBtn");
    op->tap("SetPriBtn");
    EXPECT_TRUE(shown("PrivacyPanel"));
    op->tap("PrivacyBtn");
    EXPECT_TRUE(hidden("PrivacyPanel"));
    op->tap("SetUserBtn");
    EXPECT_TRUE(shown("UserPanel"));
    // The long text is laid out at its full height and scrolls inside its page.
    engine::Node* text = member("UserBodyText");
    ASSERT_NE(text, nullptr);
    engine::Node* content = text->parent();
    auto* scroll = content->parent()->getComponent<engine::ui::ScrollView>();
    const float viewport = scroll->viewport()->rect().size.y;
    EXPECT_GT(content->getComponent<engine::ui::RectTransform>()->rect().size.y, 2 * viewport);
    op->drag("UserScroll", 10, {0, 150});
    EXPECT_GT(scroll->contentOffset().y, 100);
    op->tap("UserBtn");
    EXPECT_TRUE(hidden("UserPanel"));
    EXPECT_TRUE(shown("SetPanel"));
}

TEST_F(MainMenu, StartLeavesForTheChooserAndTheReturnBuildsAFreshMenu) {
    op->tap("AgreenBtn");
    op->tap("MainSetBtn");
    op->tap("SetExitBtn");
    auto& center = NoticeCenter::GetInstance();
    const auto mainId = key(ManagerId::MainManager);
    EXPECT_EQ(center.handlerCount(mainId, 0), 1u);
    op->tap("MainStartBtn");
    EXPECT_EQ(center.handlerCount(mainId, 0), 0u);
    EXPECT_EQ(center.handlerCount(mainId, 1), 0u);
    EXPECT_EQ(scene(), "Load");
    reach("Choose");
    op->tap("EarthExitBtn");
    op->tap("ChooseExitBtn");
    reach("Main");
    EXPECT_TRUE(shown("MainStartBtn"));
    EXPECT_TRUE(hidden("SetPanel"));
    EXPECT_TRUE(hidden("AgreementPanel"));
    EXPECT_EQ(center.handlerCount(mainId, 0), 1u);
    EXPECT_TRUE(AudioManager::GetInstance().channel("BGM")->isPlaying());
}

TEST_F(MainMenu, EveryButtonStaysOnTheScreenAtOtherShapes) {
    // Every shown button of the current plane lies on the screen, at each shape, a frame after
    // the screen took it.
    auto checkShapes = [&](const char* plane) {
        SCOPED_TRACE(plane);
        for (const engine::Vec2 screen : {engine::Vec2{1024, 768}, engine::Vec2{1920, 1080},
                                          engine::Vec2{2560, 1080}, engine::Vec2{1280, 720}}) {
            eng().input().setScreenSize(screen);
            op->step();
            for (auto* button : eng().find(plane)->getComponentsInChildren<OnButtonPressed>()) {
                const auto r =
                    button->node().getComponent<engine::ui::RectTransform>()->screenRect();
                const std::string where = button->node().name() + " at " +
                                          std::to_string(static_cast<int>(screen.x)) + "x" +
                                          std::to_string(static_cast<int>(screen.y));
                EXPECT_GE(r.min.x, 0) << where;
                EXPECT_GE(r.min.y, 0) << where;
                EXPECT_LE(r.max().x, screen.x) << where;
                EXPECT_LE(r.max().y, screen.y) << where;
            }
        }
    };
    checkShapes("Main");  // with the agreement open
    op->tap("AgreenBtn");
    op->tap("MainSetBtn");
    checkShapes("Main");
    op->tap("SetExitBtn");
    op->tap("MainStartBtn");
    reach("Choose");
    checkShapes("Choose");
    op->tap("AREnterBtn");
    checkShapes("Choose");
    // And a tile still opens its topic at 4:3.
    eng().input().setScreenSize({1024, 768});
    op->step();
    op->tap("ChooseContent[JT]");
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "JT");
}

TEST_F(MainMenu, TheSceneStartAddsTheDatasetFolderToTheArSearch) {
    auto* ar = eng().system<tracker::ArEngine>();
    ASSERT_NE(ar, nullptr);
    const auto expected = (data.path() / "ARDatasets").string();
    const auto& folders = ar->objectTracker().searchFolders();
    EXPECT_NE(std::find(folders.begin(), folders.end(), expected), folders.end());
}

TEST_F(MainMenu, TheExitFlagLeavesThroughTheExitSceneToTheHost) {
    op->tap("AgreenBtn");
    GameManager::GetInstance().isExit = true;
    log.sink().clear();
    op->tap("MainStartBtn");
    EXPECT_FALSE(GameManager::GetInstance().isExit);
    op->waitUntil([&] { return eng().quitRequested(); }, 1);
    EXPECT_EQ(scene(), "Exit");
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "退出"));
    EXPECT_EQ(eng().find("Game"), nullptr);
    EXPECT_EQ(eng().find("Audios"), nullptr);
    EXPECT_EQ(eng().find("UTO"), nullptr);
    EXPECT_EQ(AudioManager::GetInstance().channel("BGM"), nullptr);
    EXPECT_TRUE(eng().quitRequested());
}

}  // namespace
