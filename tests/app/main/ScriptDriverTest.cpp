#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/input/OnButtonPressed.h"
#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/main/ScriptDriver.h"
#include "app/main/ScriptError.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/platform/HeadlessFrontEnd.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "testsupport/TempDir.h"
#include "tracker/ar/ScriptedBackend.h"

using namespace globelens;

namespace {

// The packaged app, started, with a driver over it.
struct Script : ::testing::Test {
    testsupport::TempDir data;
    AppRuntime app{AppOptions{GLOBELENS_ASSETS_DIR, data.path()}};
    AppOperator op{app.engine()};
    ScriptDriver driver{app, op};

    void SetUp() override { app.start(); }

    ScriptDriver::Outcome run(const std::string& text) { return driver.runText(text, "t.script"); }
    // The message of the failure the text ends in.
    std::string failure(const std::string& text) {
        try {
            run(text);
        } catch (const ScriptError& e) {
            return e.what();
        }
        return "(no failure)";
    }
};

TEST_F(Script, CommentsBlankLinesAndTextsWithSpaces) {
    const auto outcome =
        run("# the menu\n"
            "\n"
            "wait-scene Main   # with its plane\n"
            "expect-text AgreenBtn 同意\n"
            "tap AgreenBtn\n"
            "tap MainSetBtn\n"
            "select LanguageDropdown 1\n"
            "expect-text MainStartBtn Start exploring   \n"
            "expect-text SetPriBtn Privacy policy # a comment after a text\n");
    EXPECT_EQ(outcome.commands, 7u);
    EXPECT_EQ(outcome.quitAtLine, 0u);
}

TEST_F(Script, AFailureNamesTheLineTheCommandAndWhatWasFound) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait-scene Main\nclick MainStartBtn",
         "t.script:2: click: expected a command, found \"click\""},
        {"tap", "t.script:1: tap: expected 1 arguments, found 0"},
        {"wait soon", "t.script:1: wait: expected a number of seconds, found \"soon\""},
        {"wait-scene Main\ntap NoSuchBtn",
         "t.script:2: tap: expected an object named \"NoSuchBtn\", found none"},
        {"wait-scene Main\ntap SetExitBtn",
         "t.script:2: tap: expected \"SetExitBtn\" to be shown, found it hidden"},
        {"wait-scene Main\ntap MainSetBtn",
         "t.script:2: tap: expected \"MainSetBtn\" to take a touch at its centre, found it covered "
         "by \"UIRoot/Main/AgreementPanel\""},
        {"wait-scene Choose 0.5",
         "t.script:1: wait-scene: expected the scene \"Choose\" within 0.5 s, "
         "found \"Main\""},
        {"wait-scene Main\nexpect-pref Auth 1",
         "t.script:2: expect-pref: expected \"Auth\" = \"1\", found it absent"},
        {"wait-scene Main\nexpect-pref Earth 1",
         "t.script:2: expect-pref: expected \"Earth\" = \"1\", found it absent"},
        {"wait-scene Main\nexpect-audio BGM paused",
         "t.script:2: expect-audio: expected channel \"BGM\" paused, found it playing"},
        {"wait-scene Main\nexpect-audio BGM playing Effect",
         "t.script:2: expect-audio: expected channel \"BGM\" to hold \"Effect\", found \"BGM\""},
        {"wait-scene Main\nexpect-absent SetPanel",
         "t.script:2: expect-absent: expected no object named \"SetPanel\", found "
         "\"UIRoot/Main/SetPanel\""},
        {"wait-scene Main\nexpect-hidden AgreementPanel",
         "t.script:2: expect-hidden: expected \"AgreementPanel\" hidden, found it active"},
        {"wait-scene Main\ntoggle MainStartBtn on",
         "t.script:2: toggle: expected \"MainStartBtn\" to be a toggle, found another widget"},
        {"wait-scene Main\nwait-active SetPanel 0.5",
         "t.script:2: wait-active: expected \"SetPanel\" active within 0.5 s, found it hidden"},
        {"wait-scene Main\nwait-active NoSuchPanel 0",
         "t.script:2: wait-active: expected \"NoSuchPanel\" active within 0 s, found no such "
         "object"},
        {"expect-handlers some",
         "t.script:1: expect-handlers: expected a number of handlers or \"same\", found \"some\""},
        {"wait-scene Main\nexpect-on-target MainStartBtn 1",
         "t.script:2: expect-on-target: expected the synthetic camera (--camera synthetic), found "
         "another"},
        {"wait-scene Main\nexpect-lined-up JQEarth 1 5",
         "t.script:2: expect-lined-up: expected \"JQEarth\" active, found no such object"},
        {"wait-scene Main\nexpect-far-side-hidden MainStartBtn",
         "t.script:2: expect-far-side-hidden: expected an occluding shape in \"MainStartBtn\", "
         "found none"},
        {"wait-scene Main\nwheel -0.1 AgreementScroll\nexpect-scroll AgreementScroll start",
         "t.script:3: expect-scroll: expected \"AgreementScroll\" scrolled to start, found it at "
         "between"},
        {"wait-scene Main\nexpect-scroll AgreementScroll top",
         "t.script:2: expect-scroll: expected all, start, between or end, found \"top\""},
        {"wait-scene Main\nexpect-scroll MainStartBtn start",
         "t.script:2: expect-scroll: expected \"MainStartBtn\" to be a scroll view, found another "
         "object"},
        {"wait-scene Main\nwheel -0.1 SetPanel",
         "t.script:2: wheel: expected \"SetPanel\" to be shown, found it hidden"},
        {"wait-scene Main\nwheel -0.1 AgreementScroll 3",
         "t.script:2: wheel: expected X, found \"AgreementScroll\""},
        {"wait-scene Main\nshot out.png",
         "t.script:2: shot: expected a screen to capture, found none (this run draws nothing)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(failure(c.text), c.message);
    }
}

TEST_F(Script, AQuitEndsTheRunAndTheLinesAfterItAreNotRun) {
    const auto outcome =
        run("wait-scene Main\n"
            "tap DisagreenBtn\n"
            "expect-scene Nowhere\n");
    EXPECT_EQ(outcome.quitAtLine, 2u);
    EXPECT_EQ(outcome.commands, 2u);
    EXPECT_EQ(run("quit\nexpect-scene Nowhere").quitAtLine, 1u);
}

TEST_F(Script, HandlerCountsAndMeasuredRows) {
    engine::ScopedLogCapture log;
    run("wait-scene Main\n"
        "measure start\n"
        "expect-handlers same\n"  // the first only takes the count
        "tap AgreenBtn\n"
        "measure menu\n");
    ASSERT_EQ(log.entries().size(), 2u);
    const std::string row = log.entries().back().text;
    EXPECT_TRUE(row.starts_with("measure menu: 2 frames, ")) << row;
    EXPECT_NE(row.find(" MB resident, "), std::string::npos) << row;
    const std::string seen = row.substr(row.rfind(", ") + 2);
    const std::string count = seen.substr(0, seen.find(' '));
    run("expect-handlers " + count);
    EXPECT_EQ(failure("expect-handlers 1"),
              "t.script:1: expect-handlers: expected 1 message handlers, found " + count);
    // Opening and closing the settings shows and hides captions: nothing is left behind.
    run("tap MainSetBtn\n"
        "select LanguageDropdown 1\n"
        "tap SetExitBtn\n"
        "expect-handlers same\n");
}

TEST_F(Script, ChildrenAreNamedByButtonValueAndByPosition) {
    run("wait-scene Main\n"
        "tap AgreenBtn\n"
        "tap MainStartBtn\n"
        "wait-scene Choose\n"
        "expect-active EarthContent[2]\n"
        "expect-text EarthContent/1 复古金\n"
        "expect-absent EarthContent[7]\n"
        "expect-absent EarthContent/3\n"
        "tap EarthContent/2\n"
        "expect-pref Earth 2\n");
    EXPECT_EQ(failure("tap EarthContent[1"),
              "t.script:1: tap: \"EarthContent[1\" has a [ without its ]");
    EXPECT_EQ(failure("tap EarthContent/x"),
              "t.script:1: tap: \"EarthContent/x\": after / comes a child number");
}

TEST_F(Script, ExpectLogSearchesOnlyPastThePreviousMatch) {
    // With the music stored off, the start logs its pause on a channel never made, once.
    app.engine().service<engine::Preferences>().setInt("Audio", 0);
    run("wait-scene Main\nexpect-log BGM不存在");
    const std::string message = failure("tap AgreenBtn\nexpect-log BGM不存在");
    EXPECT_TRUE(message.starts_with(
        "t.script:2: expect-log: expected a log entry containing \"BGM不存在\", found "))
        << message;
}

TEST_F(Script, TypingGoesToTheInputAndHoldingKeepsTheFingerDown) {
    run("wait-scene Main\ntap AgreenBtn");
    // A text input and a button of their own over the menu.
    engine::Node* plane = app.engine().find("Main");
    auto& input = plane->createChild("NameInput");
    auto& inputRect = input.addComponent<engine::ui::RectTransform>();
    inputRect.setSizeDelta({300, 60});
    inputRect.setAnchoredPosition({0, 200});
    input.addComponent<engine::ui::Image>();
    input.addComponent<engine::ui::InputField>();
    auto& held = plane->createChild("HeldBtn");
    held.addComponent<engine::ui::RectTransform>().setAnchoredPosition({0, -300});
    held.addComponent<engine::ui::Image>();
    auto& button = held.addComponent<OnButtonPressed>();
    int pressing = 0, released = 0;
    button.pressing.add([&](const std::string&) { ++pressing; });
    button.pressout.add([&](const std::string&) { ++released; });

    run("type NameInput 北京 Beijing\nexpect-text NameInput 北京 Beijing\n"
        "press HeldBtn\nwait 0.5");
    EXPECT_TRUE(button.isDown);
    EXPECT_GT(pressing, 10);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(failure("release MainSetBtn"),
              "t.script:1: release: expected a finger down on \"MainSetBtn\", found it on "
              "\"HeldBtn\"");
    run("release HeldBtn\nhold HeldBtn 0.1");
    EXPECT_EQ(released, 2);
}

TEST_F(Script, FoundAndLostScriptTheTrackerByTrackableName) {
    run("wait-scene Main\nfound 7");
    EXPECT_TRUE(app.scriptedTracker()->isFound("7"));
    run("lost 7");
    EXPECT_FALSE(app.scriptedTracker()->isFound("7"));
}

TEST_F(Script, ShotSavesThePngOfTheScreen) {
    engine::HeadlessFrontEnd screen(app.engine());
    const auto file = data.path() / "shots" / "menu.png";
    run("wait-scene Main\nshot " + file.string());
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

}  // namespace
