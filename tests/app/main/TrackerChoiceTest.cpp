#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "TargetArt.h"
#include "app/ar/ImageCheck.h"
#include "app/ar/ImageTargetManager.h"
#include "app/main/AppRuntime.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "testsupport/TempDir.h"
#include "tracker/DatasetBuilder.h"
#include "tracker/ImageIo.h"
#include "tracker/IntrinsicsFile.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ScriptedBackend.h"
#include "tracker/opencv/OpenCvBackend.h"

using namespace globelens;

namespace {

void set(engine::Preferences& p, const std::string& key, std::int32_t v) {
    p.setInt(key, v);
}
void set(engine::Preferences& p, const std::string& key, float v) {
    p.setFloat(key, v);
}
void set(engine::Preferences& p, const std::string& key, const std::string& v) {
    p.setString(key, v);
}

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

// The webcam's camera model: the command line's intrinsics file, else the stored setting's,
// else the stored field of view; a file that cannot be used falls back with an error.
TEST_F(TrackerChoice, TheWebcamTakesItsIntrinsicsFromTheCommandLineOrTheSettings) {
    const auto write = [&](const std::string& name, const tracker::Intrinsics& k) {
        std::string error;
        EXPECT_TRUE(tracker::saveIntrinsics(data.path() / name, k, 0.2, error)) << error;
        return (data.path() / name).string();
    };
    const std::string small = write("small.json", {500, 500, 320, 240, 640, 480, {0.1, 0, 0, 0}});
    // Made at twice the size the webcam is asked for: scaled to it.
    const std::string large = write("large.json", {1200, 1200, 640, 480, 1280, 960, {}});
    std::ofstream(data.path() / "broken.json") << "{\"fx\": ";
    const std::string broken = (data.path() / "broken.json").string();
    const double f60 = 320.0 / std::tan(std::numbers::pi / 6),
                 f70 = 320.0 / std::tan(35.0 * std::numbers::pi / 180);

    using Value = engine::Preferences::Value;
    struct Case {
        std::string option;
        std::optional<Value> intrinsics, fieldOfView;
        double fx;
        std::string log;
        bool error;
    };
    const Case cases[] = {
        {"", {}, {}, f60, "camera field of view 60 degrees (no calibration)", false},
        {"", {}, Value{70}, f70, "camera field of view 70 degrees (no calibration)", false},
        {"", Value{large}, {}, 600, "camera intrinsics from " + large, false},
        {small, Value{large}, {}, 500, "camera intrinsics from " + small, false},
        {"", Value{broken}, Value{70.0f}, f70,
         "camera intrinsics: " + broken + " is not valid JSON; using the field of view instead",
         true},
        {"",
         {},
         Value{std::string("wide")},
         f60,
         "the setting CameraFieldOfView is not a field of view from 10 to 150 degrees; using 60",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        std::filesystem::remove(data.path() / "preferences.json");
        {
            engine::Preferences settings(data.path());
            if (c.intrinsics)
                std::visit([&](const auto& v) { set(settings, "CameraIntrinsics", v); },
                           *c.intrinsics);
            if (c.fieldOfView)
                std::visit([&](const auto& v) { set(settings, "CameraFieldOfView", v); },
                           *c.fieldOfView);
        }
        engine::ScopedLogCapture log;
        AppOptions options{assets.path(), data.path()};
        options.tracking = AppOptions::Tracking::Webcam;
        options.cameraIntrinsics = c.option;
        AppRuntime app{options};
        auto& backend = dynamic_cast<tracker::OpenCvBackend&>(app.ar().backend());
        const tracker::Intrinsics k = backend.camera().intrinsics();
        EXPECT_NEAR(k.fx, c.fx, 1e-6);
        EXPECT_EQ(k.width, 640);
        EXPECT_TRUE(
            log.contains(c.error ? engine::LogLevel::Error : engine::LogLevel::Info, c.log));
        // Said once.
        const auto said =
            std::count_if(log.entries().begin(), log.entries().end(), [](const auto& e) {
                return e.text.starts_with("camera intrinsics from") ||
                       e.text.ends_with("(no calibration)");
            });
        EXPECT_EQ(said, 1);
        // Reading the settings writes none: what was not stored stays unstored.
        const engine::Preferences stored(data.path());
        EXPECT_EQ(stored.hasKey("CameraFieldOfView"), c.fieldOfView.has_value());
        EXPECT_EQ(stored.hasKey("CameraIntrinsics"), c.intrinsics.has_value());
    }
}

}  // namespace
