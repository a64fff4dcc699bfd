#include <gtest/gtest.h>

#include <filesystem>

#include "TargetArt.h"
#include "app/ar/ImageCheck.h"
#include "app/ar/ImageTargetManager.h"
#include "app/main/AppRuntime.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "testsupport/TempDir.h"
#include "tracker/DatasetBuilder.h"
#include "tracker/ImageIo.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ScriptedBackend.h"
#include "tracker/opencv/OpenCvBackend.h"

using namespace globelens;

namespace {

struct FoundCount : ImageCheck {
    int found = 0;
    void OnTrackingFound() override { ++found; }
};

// A package holding only a tracking dataset of targets "1" and "15" and their pictures.
struct TrackerChoice : ::testing::Test {
    testsupport::TempDir assets;
    testsupport::TempDir data;

    void package() {
        std::vector<tracker::TargetPicture> pictures;
        for (int n : {1, 15}) {
            tracker::GlobeArtOptions art;
            art.number = n;
            art.seed = static_cast<std::uint64_t>(n);
            art.width = 320;
            art.height = 240;
            pictures.push_back({std::to_string(n), tracker::drawGlobeRegion(art), 0.08});
        }
        tracker::BuildOptions options;
        options.analysisWidth = 320;
        options.trainingViews = 24;
        const auto dataset = tracker::buildDataset("Quorvane", pictures, options);
        ASSERT_TRUE(dataset);
        std::filesystem::create_directories(assets.path() / "Tracking/Targets");
        ASSERT_TRUE(dataset->save(assets.path() / "Tracking/Quorvane.xml"));
        for (const auto& p : pictures)
            ASSERT_TRUE(tracker::saveImage(assets.path() / "Tracking/Targets" / (p.name + ".png"),
                                           p.picture));
    }
};

TEST_F(TrackerChoice, HeadlessRunsTrackWithTheScriptedBackEnd) {
    AppRuntime app{AppOptions{assets.path(), data.path()}};
    EXPECT_NE(app.scriptedTracker(), nullptr);
}

TEST_F(TrackerChoice, SyntheticCameraShowsThePackagedTargetsToTheStoredDataset) {
    package();
    AppOptions options{assets.path(), data.path()};
    options.tracking = AppOptions::Tracking::Synthetic;
    options.packagedDataset = true;
    AppRuntime app{options};
    EXPECT_EQ(app.scriptedTracker(), nullptr);
    EXPECT_NE(dynamic_cast<tracker::OpenCvBackend*>(&app.ar().backend()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "ARDatasets/Quorvane.dat"));

    FoundCount* first = nullptr;
    FoundCount* second = nullptr;
    ImageTargetManager* manager = nullptr;
    app.engine().scenes().add("Tracking", [&](engine::Scene& s) {
        s.createNode("ARCamera").addComponent<tracker::ArCamera>();
        auto& root = s.createNode("ImageTargetManager");
        manager = &root.addComponent<ImageTargetManager>();
        first = &root.createChild("Earth1").createChild("A1").addComponent<FoundCount>();
        second = &root.createChild("Earth2").createChild("B15").addComponent<FoundCount>();
    });
    app.engine().loadScene("Tracking");
    app.engine().step();
    ASSERT_NE(second, nullptr);
    // The tour shows target 1 first, then 15.
    for (int i = 0; i < 400 && second->found == 0; ++i)
        app.engine().step();
    EXPECT_TRUE(manager->m_isLoaded);
    EXPECT_EQ(first->found, 1);
    EXPECT_EQ(second->found, 1);
}

}  // namespace
