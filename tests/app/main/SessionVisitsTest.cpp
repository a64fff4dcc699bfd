// A whole session on the real tracker: the synthetic camera through the OpenCV back end, the
// packaged dataset and scenes, topics visited one after another through the chooser.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main/AppOperator.h"
#include "app/main/AppRuntime.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "testsupport/TempDir.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"

using namespace globelens;

namespace {

struct SessionVisits : ::testing::Test {
    testsupport::TempDir data;
    AppRuntime app{options()};
    AppOperator op{app.engine()};

    AppOptions options() {
        AppOptions o{GLOBELENS_ASSETS_DIR, data.path()};
        o.tracking = AppOptions::Tracking::Synthetic;
        o.packagedDataset = true;
        return o;
    }

    std::string scene() { return app.engine().activeScene()->name(); }

    // The topic globe hangs on a target the tracker follows.
    bool contentShown(const std::string& code) {
        engine::Node* globe = app.engine().find(code + "Earth");
        if (!globe || !globe->activeInHierarchy())
            return false;
        for (engine::Node* n = globe->parent(); n; n = n->parent())
            if (auto* target = n->getComponent<tracker::ImageTarget>())
                return target->isFound();
        return false;
    }

    // From the chooser's topic page into the topic; game seconds until its content shows
    // (negative when it never does within `limit`).
    double visit(const std::string& code, double limit) {
        op.tap("ChooseContent[" + code + "]");
        EXPECT_TRUE(op.waitUntil([&] { return scene() == code; }, 10)) << code;
        op.step();  // its controller and plane start
        const double entered = app.engine().time();
        const bool shown = op.waitUntil([&] { return contentShown(code); }, limit);
        return shown ? app.engine().time() - entered : -1;
    }
    void leave(const std::string& code) {
        op.tap(code + "NormalExitBtn");
        ASSERT_TRUE(op.waitUntil([&] { return scene() == "Choose"; }, 10));
        op.step();
    }
};

TEST_F(SessionVisits, EveryVisitShowsContentWithinTwoSecondsOnOneDataset) {
    app.start();
    ASSERT_TRUE(op.waitUntil([&] { return scene() == "Main"; }, 10));
    op.frames(2);
    op.tap("AgreenBtn");
    op.tap("MainStartBtn");
    ASSERT_TRUE(op.waitUntil([&] { return scene() == "Choose"; }, 10));
    op.step();
    op.tap("AREnterBtn");

    const std::vector<std::string> order = {"JQ", "DW", "JQ", "KL", "SJ", "DW", "VR",
                                            "XZ", "JQ", "YZ", "DL", "KC", "JT", "JZ"};
    auto& tracker = app.ar().objectTracker();
    constexpr int kVisits = 50;
    for (int v = 0; v < kVisits; ++v) {
        const std::string& code = order[static_cast<std::size_t>(v) % order.size()];
        SCOPED_TRACE("visit " + std::to_string(v + 1) + ": " + code);
        if (v == kVisits / 2) {
            // The other globe from here on: its targets 15 to 28.
            op.tap("ChooseEarthBtn");
            op.tap("EarthContent[1]");
        }
        const double seconds = visit(code, 2.0);
        ASSERT_GE(seconds, 0) << "no content within 2 s";
        EXPECT_EQ(tracker.datasets().size(), 1u);
        EXPECT_EQ(tracker.activeDatasets().size(), 1u);
        EXPECT_EQ(tracker.armedTrackables()->front(), v < kVisits / 2 ? "1" : "15");
        leave(code);
    }
}

}  // namespace
