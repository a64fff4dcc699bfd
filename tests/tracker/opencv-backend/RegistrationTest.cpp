#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "TargetArt.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/PictureFit.h"
#include "testsupport/TempDir.h"
#include "tracker/DatasetBuilder.h"
#include "tracker/SyntheticCamera.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArDataset.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/ar/VisionPose.h"
#include "tracker/opencv/OpenCvBackend.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr double kPrintedWidth = 0.12;  // printed width of the target, metres

struct Held {
    const char* name;
    double rx, ry, rz;  // degrees, as Pose::fromEulerDegrees takes them
    double x, distance;
};

// Head-on, tilted, rolled, near and far; the screens each pose is looked at on, the last
// three reached by resizing the window.
const Held kPoses[] = {
    {"head-on", 0, 0, 0, 0, 0.35},
    {"tilted 30 down", 30, 0, 0, 0, 0.35},
    {"tilted 60 aside", 0, 60, 0, 0.02, 0.3},
    {"rolled left 30", 0, 0, -30, 0, 0.35},
    {"rolled right 30", 0, 0, 30, 0, 0.35},
    {"near, off-centre", 10, -15, 5, 0.03, 0.2},
    {"far", 0, 0, 0, -0.05, 0.5},
};
const Vec2 kScreens[] = {{1280, 720}, {1024, 768}, {720, 1560}, {900, 900}};

// The screen sees the AR camera's picture and the 3D view through the AR camera, as the app
// does: a synthetic camera holding one target still, tracked by the OpenCV back end.
class Registration : public ::testing::TestWithParam<Held> {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testsupport::TempDir;
        tracker::GlobeArtOptions art;
        art.number = 1;
        art.seed = 1;
        art.width = 400;
        art.height = 300;
        picture_ = new tracker::Image(tracker::drawGlobeRegion(art));
        tracker::BuildOptions options;
        options.analysisWidth = 400;
        auto dataset = tracker::buildDataset("Globe", {{"1", *picture_, kPrintedWidth}}, options);
        ASSERT_TRUE(dataset);
        ASSERT_TRUE(dataset->save((folder_->path() / "Globe.xml").string()));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete folder_;
    }

    void SetUp() override {
        const Held& h = GetParam();
        pose = tracker::Pose::fromEulerDegrees(h.rx, h.ry, h.rz, {h.x, 0.0, h.distance});
        tracker::SyntheticCameraOptions cam;
        // A calibrated camera: focal lengths a little apart, principal point off the centre.
        cam.intrinsics = tracker::Intrinsics{560.0, 555.0, 331.0, 229.5, 0, 0, {}};
        synthetic = std::make_shared<tracker::SyntheticCamera>(cam);
        synthetic->addTarget(*picture_, kPrintedWidth, [p = pose](std::uint64_t) { return p; });
        auto backend = std::make_shared<tracker::OpenCvBackend>(synthetic);
        auto ar = std::make_shared<tracker::ArEngine>(backend);
        eng.addSystem(ar);
        engine::Node& cameraNode = eng.createNode("ARCamera");
        camera = &cameraNode.addComponent<engine::Camera>();
        camera->setTaggedMain(true);
        cameraNode.addComponent<tracker::ArCamera>();
        eng.step();
        auto& dataset = ar->objectTracker().createDataset();
        ASSERT_TRUE(dataset.load((folder_->path() / "Globe.xml").string()));
        ASSERT_TRUE(ar->objectTracker().activateDataset(dataset));
        target = ar->imageTargets().at(0);
        for (int i = 0; i < 60 && !target->isFound(); ++i)
            eng.step();
        ASSERT_TRUE(target->isFound()) << "not tracked";
        // Still frames: let the pose filter settle.
        for (int i = 0; i < 20; ++i)
            eng.step();
    }

    // The target picture's corners, top-left first clockwise, in target metres (y down) and
    // in the target node's frame (picture top along +z, face along +y).
    static std::array<std::array<double, 2>, 4> pictureCorners() {
        const double w = kPrintedWidth * 0.5,
                     h = kPrintedWidth * picture_->height() / picture_->width() * 0.5;
        return {{{-w, -h}, {w, -h}, {w, h}, {-w, h}}};
    }
    // Where the screen shows a picture point of the camera (pixel centres at whole numbers).
    static Vec2 shownAt(std::array<double, 2> pixel, Vec2 screen) {
        const engine::PictureFit fit = engine::PictureFit::cover({640, 480}, screen);
        const Vec2 top = fit.toScreen(
            {static_cast<float>(pixel[0]) + 0.5f, static_cast<float>(pixel[1]) + 0.5f});
        return {top.x, screen.y - top.y};
    }
    // The worst distance between where the 3D view puts the corners, for a target node at
    // `position` and `rotation`, and where the camera picture shows them.
    double worstCornerError(Vec3 position, engine::Quat rotation, Vec2 screen) {
        eng.input().setScreenSize(screen);
        double worst = 0;
        for (const auto& c : pictureCorners()) {
            const Vec3 local{static_cast<float>(c[0]), 0, static_cast<float>(-c[1])};
            const Vec3 drawn = camera->worldToScreenPoint(position + rotation * local);
            const auto seen = synthetic->project(0, 0, c[0], c[1]);
            EXPECT_TRUE(seen);
            const Vec2 shown = shownAt(*seen, screen);
            worst = std::max(worst, static_cast<double>((Vec2{drawn.x, drawn.y} - shown).length()));
        }
        return worst;
    }

    static testsupport::TempDir* folder_;
    static tracker::Image* picture_;

    engine::ScopedLogCapture log;
    engine::Engine eng;
    tracker::Pose pose;
    std::shared_ptr<tracker::SyntheticCamera> synthetic;
    engine::Camera* camera = nullptr;
    tracker::ImageTarget* target = nullptr;
};

testsupport::TempDir* Registration::folder_ = nullptr;
tracker::Image* Registration::picture_ = nullptr;

TEST_P(Registration, TheTargetsCornersLandWhereTheCameraPictureShowsThem) {
    const tracker::TrackedPose truth = tracker::poseFromVision(pose.rotation, pose.translation, 1);
    const engine::Transform& tracked = target->node().transform();
    for (Vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        EXPECT_LT(worstCornerError(truth.position, truth.rotation, screen), 1.0);
        // The tracker's own error is a few pixels of the camera's picture, wherever it lands.
        const float scale = engine::PictureFit::cover({640, 480}, screen).scale;
        EXPECT_LT(worstCornerError(tracked.position(), tracked.rotation(), screen), 5.0 * scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, Registration, ::testing::ValuesIn(kPoses), [](const auto& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

}  // namespace
