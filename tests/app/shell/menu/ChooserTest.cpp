#include "PackagedApp.h"
#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/core/ManagerId.h"
#include "app/core/NoticeCenter.h"
#include "app/shell/ChooseManager.h"
#include "app/shell/Scene_Manager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace globelens;

namespace {

// The chooser reached from an accepted main menu, with stand-in scenes for two topics.
struct Chooser : PackagedApp {
    void SetUp() override {
        beforeStart = [](AppRuntime& a) {
            a.engine().service<engine::Preferences>().setInt("Auth", 1);
            for (const char* code : {"JQ", "KL"})
                a.engine().scenes().add(
                    code, [code](engine::Scene& s) { s.createNode(std::string(code) + "Marker"); });
        };
        launch();
        op->tap("MainStartBtn");
        reach("Choose");
    }
    // What a topic controller does when its scene is left.
    void leaveTopic() {
        EventArgsExample args;
        args.notification = "Choose";
        Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, args);
        reach("Choose");
    }
    bool atScene(const std::string& name) {
        return op->waitUntil([&] { return scene() == name; }, 10);
    }
};

TEST_F(Chooser, FromTheMenuItOpensOnTheGlobePageAndAVariantLeadsToTheTopics) {
    EXPECT_TRUE(shown("EarthPanel"));
    EXPECT_TRUE(hidden("ChooseNormalPanel"));
    EXPECT_FALSE(ChooseManager::GetInstance().isFirst);
    op->tap("EarthContent[1]");
    EXPECT_EQ(pref("Earth"), 1);
    EXPECT_TRUE(shown("ChooseNormalPanel"));
    EXPECT_TRUE(hidden("EarthPanel"));
    op->tap("ChooseEarthBtn");
    EXPECT_TRUE(shown("EarthPanel"));
    op->tap("EarthContent/2");
    EXPECT_EQ(pref("Earth"), 2);
}

TEST_F(Chooser, KeepingTheGlobeOrGoingBackLeaveTheStoredVariantAlone) {
    op->tap("EarthExitBtn");
    EXPECT_TRUE(shown("ChooseNormalPanel"));
    EXPECT_FALSE(prefs().hasKey("Earth"));
    op->tap("ChooseEarthBtn");
    op->tap("AREnterBtn");
    EXPECT_TRUE(shown("ChooseNormalPanel"));
    EXPECT_TRUE(hidden("EarthPanel"));
    EXPECT_EQ(pref("Earth"), 0);
    prefs().setInt("Earth", 2);
    op->tap("ChooseEarthBtn");
    op->tap("AREnterBtn");
    EXPECT_EQ(pref("Earth"), 2);
}

TEST_F(Chooser, TheStyleInUseIsMarkedWhenThePageOpensAndWhenItChanges) {
    // The globe-variant button whose mark is shown; -1 unless exactly one is.
    const auto marked = [&] {
        int found = -1;
        for (int v = 0; v < 3; ++v) {
            engine::Node* mark = eng().find("Earth" + std::to_string(v) + "Mark");
            if (mark && mark->activeInHierarchy())
                found = found == -1 ? v : -2;
        }
        return found;
    };
    EXPECT_EQ(marked(), 0);  // nothing stored yet: the default
    EXPECT_FALSE(prefs().hasKey("Earth"));
    op->tap("EarthContent[2]");
    op->tap("ChooseEarthBtn");
    EXPECT_EQ(marked(), 2);
    op->tap("EarthContent[1]");
    op->tap("ChooseEarthBtn");
    EXPECT_EQ(marked(), 1);

    op->tap("EarthExitBtn");
    op->tap("ChooseContent[JQ]");
    ASSERT_TRUE(atScene("JQ"));
    leaveTopic();
    op->tap("ChooseEarthBtn");
    EXPECT_EQ(marked(), 1);
}

TEST_F(Chooser, TheTopicPageOffersTheTopicsThePackageHas) {
    op->tap("AREnterBtn");
    EXPECT_TRUE(shown("ChooseJQ"));
    EXPECT_TRUE(shown("ChooseKL"));
    EXPECT_TRUE(shown("ChooseDW"));  // packaged, like the other ordinary topics
    EXPECT_TRUE(shown("ChooseBK"));  // the quiz
    EXPECT_TRUE(shown("ChooseTQ"));  // the weather
    // Kept in their data order, on one centred row.
    auto x = [&](const char* name) {
        return member(name)->getComponent<engine::ui::RectTransform>()->screenRect().min.x;
    };
    EXPECT_LT(x("ChooseKL"), x("ChooseJQ"));
}

TEST_F(Chooser, ATopicButtonOpensItsSceneAndTheReturnOpensOnTheTopicPage) {
    op->tap("EarthContent[1]");
    op->tap("ChooseContent[JQ]");
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "JQ");
    EXPECT_EQ(prefs().getString("Choose"), "JQ");
    EXPECT_EQ(NoticeCenter::GetInstance().handlerCount(key(ManagerId::ChooseManager), 1), 0u);
    ASSERT_TRUE(atScene("JQ"));
    EXPECT_NE(eng().find("JQMarker"), nullptr);

    leaveTopic();
    EXPECT_TRUE(shown("ChooseNormalPanel"));
    EXPECT_TRUE(hidden("EarthPanel"));
    op->tap("ChooseContent[KL]");
    ASSERT_TRUE(atScene("KL"));
}

TEST_F(Chooser, BackGoesToTheMenuAndTheNextVisitStartsOnTheGlobePageAgain) {
    op->tap("EarthExitBtn");
    op->tap("ChooseContent[JQ]");
    ASSERT_TRUE(atScene("JQ"));
    leaveTopic();
    op->tap("ChooseExitBtn");
    EXPECT_EQ(Scene_Manager::GetInstance().Scenename, "Main");
    reach("Main");
    op->tap("MainStartBtn");
    reach("Choose");
    EXPECT_TRUE(shown("EarthPanel"));
    EXPECT_TRUE(hidden("ChooseNormalPanel"));
}

TEST_F(Chooser, EnteringFollowsTheStoredLanguage) {
    EXPECT_EQ(member("EarthExitBtnText")->getComponent<engine::ui::Text>()->text(), "返回");
    prefs().setInt("Language", 1);
    op->tap("EarthExitBtn");
    op->tap("ChooseExitBtn");
    reach("Main");
    op->tap("MainStartBtn");
    reach("Choose");
    EXPECT_EQ(member("EarthExitBtnText")->getComponent<engine::ui::Text>()->text(), "Back");
    op->tap("EarthExitBtn");  // the topic page, hidden while the language was told
    EXPECT_EQ(member("ChooseJQText")->getComponent<engine::ui::Text>()->text(), "Solar terms");
}

}  // namespace
