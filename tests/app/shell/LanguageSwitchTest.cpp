#include "ShellFixture.h"
#include "app/core/BranchIds.h"
#include "app/shell/GameManager.h"
#include "app/shell/UI_Language.h"
#include "app/shell/UI_LanguageTex.h"
#include "app/shell/UI_Manager.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace globelens;

namespace {

struct LanguageSwitch : ShellFixture {
    void SetUp() override {
        ShellFixture::SetUp();
        asset("File/Json/UIPlanes.json", R"({"UIPlanes":[]})");
    }
    void broadcast(const std::string& value) {
        args.notification = value;
        GameManager::GetInstance().SendMsg(BranchID_GameManager::GetLanguageResult, args);
    }
    std::size_t handlers() { return NoticeCenter::GetInstance().handlerCount(0, 3); }
};

TEST_F(LanguageSwitch, TextFollowsTheBroadcastAndCatchesUpWhenShownAgain) {
    auto& caption = eng->createNode("StartCaption");
    auto& text = caption.addComponent<engine::ui::Text>();
    text.setText("开始");
    auto& sw = caption.addComponent<UI_Language>();
    sw.ChineseName = "开始";
    sw.EnglishName = "Start";
    broadcast("1");
    EXPECT_EQ(text.text(), "Start");
    broadcast("2");
    EXPECT_EQ(text.text(), "Start");
    caption.setActive(false);
    prefs().setInt("Language", 0);  // what the global control stores before it broadcasts
    broadcast("0");
    EXPECT_EQ(text.text(), "Start");
    caption.setActive(true);
    EXPECT_EQ(text.text(), "开始");
    EXPECT_EQ(UI_Manager::GetInstance().GetGameObject("StartCaption"), &caption);
}

TEST_F(LanguageSwitch, AHandlerOnlyWhileEnabledAndTheMemberUntilDestroyed) {
    auto& caption = eng->createNode("Caption");
    auto& text = caption.addComponent<engine::ui::Text>();
    text.setText("scene data");
    caption.addComponent<UI_Language>().EnglishName = "Hello";
    EXPECT_EQ(handlers(), 1u);
    for (int i = 0; i < 3; ++i) {
        caption.setActive(false);
        EXPECT_EQ(handlers(), 0u);
        EXPECT_EQ(UI_Manager::GetInstance().GetGameObject("Caption"), &caption);
        caption.setActive(true);
        EXPECT_EQ(handlers(), 1u);
    }
    eng->destroy(caption);
    EXPECT_EQ(handlers(), 0u);
    EXPECT_EQ(UI_Manager::GetInstance().GetGameObject("Caption"), nullptr);

    // Never enabled before: the first show keeps the scene data's caption until a broadcast.
    auto& later = eng->createNode("Later");
    later.setActive(false);
    auto& laterText = later.addComponent<engine::ui::Text>();
    laterText.setText("scene data");
    later.addComponent<UI_Language>().EnglishName = "Hello";
    prefs().setInt("Language", 1);
    later.setActive(true);
    EXPECT_EQ(laterText.text(), "scene data");
}

TEST_F(LanguageSwitch, PictureCaptionShowsTheCurrentLanguagesPicture) {
    auto& caption = eng->createNode("Title");
    auto& zh = caption.createChild("zh").addComponent<engine::ui::Image>();
    auto& en = caption.createChild("en").addComponent<engine::ui::Image>();
    auto& sw = caption.addComponent<UI_LanguageTex>();
    sw.ChineseName = &zh;
    sw.EnglishName = &en;
    broadcast("1");
    EXPECT_FALSE(zh.node().activeSelf());
    EXPECT_TRUE(en.node().activeSelf());
    broadcast("x");
    EXPECT_TRUE(en.node().activeSelf());
    broadcast("0");
    EXPECT_TRUE(zh.node().activeSelf());
    EXPECT_FALSE(en.node().activeSelf());
    caption.setActive(false);
    prefs().setInt("Language", 1);
    caption.setActive(true);
    EXPECT_FALSE(zh.node().activeSelf());
    EXPECT_TRUE(en.node().activeSelf());
}

}  // namespace
