// What a topic's plane says when the globe cannot be looked for, in the packaged JQ scene.

#include <gtest/gtest.h>

#include <string>

#include "JQ/JQManager.h"
#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "app/shell/GameControl.h"
#include "app/shell/GameManager.h"
#include "app/shell/Scene_Manager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "testsupport/TempDir.h"
#include "tracker/ar/ScriptedBackend.h"

using namespace globelens;

namespace {

struct Case {
    const char* name;
    bool camera;
    bool cameraLost;
    bool dataset;
    const char* chinese[2];  // heading and reason; empty: no note
    const char* english[2];
};

const Case kCases[] = {
    {"NoCamera",
     false,
     false,
     true,
     {"没有找到摄像头", "点“看地球 →”，不用摄像头也能看地球仪"},
     {"No camera was found", "Press \"Show globe →\" to see the globe without a camera"}},
    {"CameraLost",
     true,
     true,
     true,
     {"摄像头停止工作了", "点“看地球 →”，不用摄像头也能看地球仪"},
     {"The camera stopped", "Press \"Show globe →\" to see the globe without a camera"}},
    {"NoDataset",
     true,
     false,
     false,
     {"暂时还不能识别地球仪", "没有设置识别数据的服务器"},
     {"The globe cannot be recognised yet", "no dataset server is set"}},
    {"AllWell", true, false, true, {"", ""}, {"", ""}},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

struct TrackingNoteTest : ::testing::TestWithParam<Case> {
    testsupport::TempDir data;
    AppRuntime app{options()};
    AppOperator op{app.engine()};

    AppOptions options() {
        AppOptions o{GLOBELENS_ASSETS_DIR, data.path()};
        o.packagedDataset = GetParam().dataset;
        return o;
    }

    std::string scene() { return app.engine().activeScene()->name(); }
    std::string text(const char* name) {
        engine::Node* n = app.engine().find(name);
        auto* t = n ? n->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    bool noteShown() {
        engine::Node* box = app.engine().find("JQTrackingNoteBox");
        return box && box->activeInHierarchy();
    }
    void expectNote(const char* const (&wording)[2]) {
        if (!*wording[0]) {
            EXPECT_FALSE(noteShown());
            return;
        }
        EXPECT_TRUE(noteShown());
        EXPECT_EQ(text("JQTrackingNoteHeading"), wording[0]);
        EXPECT_EQ(text("JQTrackingNoteReason"), wording[1]);
    }
    void language(const char* value) {
        EventArgsExample args;
        args.notification = value;
        GameManager::GetInstance().SendMsg(BranchID_GameManager::GetLanguage, args);
        op.step();
    }
};

TEST_P(TrackingNoteTest, SaysWhyInTheCurrentLanguageAndKeepsTheWayOut) {
    const Case& c = GetParam();
    app.scriptedTracker()->setCameraAvailable(c.camera);
    app.start();
    ASSERT_TRUE(op.waitUntil([&] { return scene() == "Main"; }, 10));
    EventArgsExample args;
    args.notification = "JQ";
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, args);
    ASSERT_TRUE(op.waitUntil([&] { return scene() == "JQ"; }, 10));
    op.wait(0.5);
    if (c.cameraLost) {
        EXPECT_FALSE(noteShown());
        app.scriptedTracker()->loseCamera();
        op.frames(2);
    }

    expectNote(c.chinese);
    if (!c.dataset) {
        EXPECT_EQ(GameControl::find()->tipstr, "识别数据下载失败，请检测网络！");
    }
    language("1");
    expectNote(c.english);
    language("0");
    expectNote(c.chinese);

    // The buttons around it still answer: the globe without the camera, then the way out.
    op.tap("JQEnterBtn");
    EXPECT_EQ(JQManager::GetInstance().type, JQManager::CameraType::NoCamera);
    EXPECT_FALSE(noteShown());
    op.tap("JQNormalExitBtn");
    EXPECT_TRUE(op.waitUntil([&] { return scene() == "Choose"; }, 10));
}

INSTANTIATE_TEST_SUITE_P(Failures, TrackingNoteTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
