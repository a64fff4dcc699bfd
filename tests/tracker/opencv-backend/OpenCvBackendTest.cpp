#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "TargetArt.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "testsupport/TempDir.h"
#include "tracker/DatasetBuilder.h"
#include "tracker/ImageIo.h"
#include "tracker/ReplaySource.h"
#include "tracker/SyntheticCamera.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArDataset.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/opencv/OpenCvBackend.h"

namespace {

constexpr double kDistance = 0.35;  // metres in front of the camera
constexpr double kWidth = 0.12;     // printed width of a target, metres
constexpr std::uint64_t kShownFrames = 40;

// A camera that never opens.
struct BrokenCamera : tracker::CameraSource {
    bool start() override { return false; }
    void stop() override {}
    bool running() const override { return false; }
    std::optional<tracker::Frame> nextFrame() override { return std::nullopt; }
};

// The AR engine on the OpenCV back end, over a synthetic camera that shows target "1" facing it
// for the first kShownFrames frames, and a dataset of targets "1" and "2" built at test time.
class OpenCvBackendTest : public ::testing::TestWithParam<bool> {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testsupport::TempDir;
        std::vector<tracker::TargetPicture> pictures;
        for (int n : {1, 2}) {
            tracker::GlobeArtOptions art;
            art.number = n;
            art.seed = static_cast<std::uint64_t>(n);
            art.width = 320;
            art.height = 240;
            pictures.push_back({std::to_string(n), tracker::drawGlobeRegion(art), kWidth});
        }
        picture_ = new tracker::Image(pictures[0].picture);
        tracker::BuildOptions options;
        options.analysisWidth = 320;
        options.trainingViews = 24;
        auto dataset = tracker::buildDataset("Globe", pictures, options);
        ASSERT_TRUE(dataset);
        ASSERT_TRUE(dataset->save(xml()));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete folder_;
    }
    static std::string xml() { return (folder_->path() / "Globe.xml").string(); }

    void start(std::shared_ptr<tracker::CameraSource> source,
               tracker::OpenCvBackendOptions options = {}) {
        options.trackOnWorker = GetParam();
        backend = std::make_shared<tracker::OpenCvBackend>(std::move(source), std::move(options));
        ar = std::make_shared<tracker::ArEngine>(backend);
        eng.addSystem(ar);
        auto& cameraNode = eng.createNode("ARCamera");
        view = &cameraNode.addComponent<engine::Camera>();
        cameraNode.addComponent<tracker::ArCamera>();
        step();
    }
    // One engine frame; with a worker, also the frame it was asked to track then, so that
    // every run sees the same sequence.
    void step() {
        eng.step();
        backend->waitForWorker();
    }
    void startSynthetic(tracker::OpenCvBackendOptions options = {}, std::uint64_t frameCount = 0) {
        tracker::SyntheticCameraOptions cam;
        cam.frameCount = frameCount;
        cam.intrinsics = tracker::Intrinsics::fromFieldOfView(cam.width, cam.height, 60.0);
        synthetic = std::make_shared<tracker::SyntheticCamera>(cam);
        synthetic->addTarget(
            *picture_, kWidth, [](std::uint64_t frame) -> std::optional<tracker::Pose> {
                if (frame >= kShownFrames)
                    return std::nullopt;
                return tracker::Pose::fromEulerDegrees(0, 8, 0, {0.0, 0.0, kDistance});
            });
        start(synthetic, std::move(options));
    }
    tracker::ArDataset& loadGlobe() {
        auto& d = ar->objectTracker().createDataset();
        EXPECT_TRUE(d.load(xml()));
        EXPECT_TRUE(ar->objectTracker().activateDataset(d));
        return d;
    }
    tracker::ImageTarget* target(const std::string& name) const {
        for (auto* t : ar->imageTargets())
            if (t->trackableName() == name)
                return t;
        return nullptr;
    }
    template <typename Condition>
    int framesUntil(Condition condition, int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i) {
            step();
            if (condition())
                return i;
        }
        return -1;
    }

    static testsupport::TempDir* folder_;
    static tracker::Image* picture_;

    engine::ScopedLogCapture log;
    engine::Engine eng;
    std::shared_ptr<tracker::SyntheticCamera> synthetic;
    std::shared_ptr<tracker::OpenCvBackend> backend;
    std::shared_ptr<tracker::ArEngine> ar;
    engine::Camera* view = nullptr;
};

testsupport::TempDir* OpenCvBackendTest::folder_ = nullptr;
tracker::Image* OpenCvBackendTest::picture_ = nullptr;

TEST_P(OpenCvBackendTest, ASyntheticTargetIsFoundAtItsPoseAndLostWhenItLeaves) {
    startSynthetic();
    auto& dataset = loadGlobe();
    EXPECT_EQ(dataset.trackableNames(), (std::vector<std::string>{"1", "2"}));
    tracker::ImageTarget* one = target("1");
    ASSERT_NE(one, nullptr);

    ASSERT_GT(framesUntil([&] { return one->isFound(); }, 20), 0);
    EXPECT_FALSE(target("2")->isFound());
    // Engine axes: straight ahead is +z, and the picture's face (the target's +y) looks back
    // at the camera.
    const tracker::TrackedPose pose = one->pose();
    EXPECT_NEAR(pose.position.x, 0.0f, 0.01f);
    EXPECT_NEAR(pose.position.y, 0.0f, 0.01f);
    EXPECT_NEAR(pose.position.z, kDistance, 0.02);
    const engine::Vec3 face = pose.rotation * engine::Vec3{0, 1, 0};
    EXPECT_LT(face.z, -0.95f);
    // 60 degrees across the 640 x 480 picture.
    ASSERT_TRUE(view->pictureIntrinsics());
    const double f = 320.0 / std::tan(30.0 * std::numbers::pi / 180.0);
    EXPECT_NEAR(view->pictureIntrinsics()->fx, f, 0.01);
    EXPECT_NEAR(view->pictureIntrinsics()->cy, 240, 0.01);
    EXPECT_EQ(view->pictureIntrinsics()->pictureSize, (engine::Vec2{640, 480}));
    ASSERT_NE(ar->latestPicture(), nullptr);
    EXPECT_EQ(ar->latestPicture()->width, 640);
    EXPECT_EQ(ar->latestPicture()->height, 480);

    ASSERT_GT(framesUntil([&] { return !one->isFound(); }, static_cast<int>(kShownFrames) + 10), 0);
}

TEST_P(OpenCvBackendTest, StoppedTrackingLosesTheTargetAndStartingFindsItAgain) {
    startSynthetic();
    loadGlobe();
    tracker::ImageTarget* one = target("1");
    ASSERT_GT(framesUntil([&] { return one->isFound(); }, 20), 0);
    ar->objectTracker().stop();
    step();
    EXPECT_FALSE(one->isFound());
    EXPECT_FALSE(backend->trackingRunning());
    ar->objectTracker().start();
    EXPECT_GT(framesUntil([&] { return one->isFound(); }, 20), 0);
}

// A camera that is lost (or a recording that ends) while a target is followed: the target is
// lost with it rather than held at its last pose for good.
TEST_P(OpenCvBackendTest, ACameraThatEndsLosesWhatItWasFollowing) {
    startSynthetic({}, 15);
    loadGlobe();
    tracker::ImageTarget* one = target("1");
    ASSERT_GT(framesUntil([&] { return one->isFound(); }, 12), 0);
    // The camera ends on its 16th frame; the target is shown for longer.
    EXPECT_GT(framesUntil([&] { return !one->isFound(); }, 16), 0);
    EXPECT_FALSE(synthetic->running());
    step();
    EXPECT_FALSE(ar->isCameraRunning());
    EXPECT_EQ(ar->latestPicture(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "AR camera was lost"));
    EXPECT_EQ(ar->cameraFailure(), tracker::ArEngine::CameraFailure::Lost);
}

TEST_P(OpenCvBackendTest, OnlyArmedTargetsAreFound) {
    startSynthetic();
    loadGlobe();
    tracker::ImageTarget* one = target("1");
    ar->objectTracker().armTrackables(std::vector<std::string>{"2"});
    EXPECT_EQ(framesUntil([&] { return one->isFound(); }, 12), -1);
    EXPECT_FALSE(ar->objectTracker().isTrackable("1"));
    ar->objectTracker().armTrackables(std::nullopt);
    EXPECT_GT(framesUntil([&] { return one->isFound(); }, 12), 0);
}

TEST_P(OpenCvBackendTest, ADatasetWithoutItsDatFileDoesNotLoad) {
    startSynthetic();
    testsupport::TempDir other;
    const std::string lonely = other.write("Globe.xml", "<TrackingDataset/>");
    auto& d = ar->objectTracker().createDataset();
    EXPECT_FALSE(d.load(lonely));
    EXPECT_FALSE(d.load((other.path() / "Missing.xml").string()));
    EXPECT_TRUE(d.load(xml()));
}

TEST_P(OpenCvBackendTest, FocusRequestsSucceedOnlyForTheCamerasModes) {
    tracker::OpenCvBackendOptions options;
    options.focusModes = {tracker::FocusMode::Normal, tracker::FocusMode::ContinuousAuto};
    startSynthetic(options);
    ASSERT_TRUE(ar->isCameraRunning());
    EXPECT_TRUE(ar->setFocusMode(tracker::FocusMode::ContinuousAuto));
    EXPECT_EQ(backend->focusMode(), tracker::FocusMode::ContinuousAuto);
    EXPECT_FALSE(ar->setFocusMode(tracker::FocusMode::Macro));
    EXPECT_EQ(backend->focusMode(), tracker::FocusMode::ContinuousAuto);
    // A camera started again is back to its default.
    ar->setPaused(true);
    EXPECT_FALSE(backend->camera().running());
    ar->setPaused(false);
    EXPECT_EQ(backend->focusMode(), tracker::FocusMode::Normal);
}

TEST_P(OpenCvBackendTest, ACameraThatCannotOpenLeavesTheArCameraStopped) {
    start(std::make_shared<BrokenCamera>());
    step();
    EXPECT_FALSE(ar->isCameraRunning());
    EXPECT_FALSE(ar->isStarted());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "AR camera could not be started"));
}

INSTANTIATE_TEST_SUITE_P(Tracking, OpenCvBackendTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnWorker" : "InFrame"; });

// A camera calibrated at 1280x960 that delivers 640x480 pictures: the 3D view gets the model
// scaled to the pictures.
TEST(OpenCvBackendIntrinsics, AreScaledToThePicturesTheCameraDelivers) {
    testsupport::TempDir folder;
    ASSERT_TRUE(tracker::saveImage(folder.path() / "0.png",
                                   tracker::Image(640, 480, tracker::PixelFormat::Rgb8)));
    tracker::ReplayOptions options;
    options.intrinsics = tracker::Intrinsics{1200, 1190, 650, 470, 1280, 960, {}};
    tracker::OpenCvBackend backend(std::make_shared<tracker::ReplaySource>(folder.path(), options));
    ASSERT_TRUE(backend.startCamera());
    const auto k = backend.processFrame(0.0).intrinsics;
    ASSERT_TRUE(k);
    EXPECT_FLOAT_EQ(k->pictureSize.x, 640);
    EXPECT_FLOAT_EQ(k->fx, 600);
    EXPECT_FLOAT_EQ(k->fy, 595);
    EXPECT_FLOAT_EQ(k->cx, 325);
    EXPECT_FLOAT_EQ(k->cy, 235);
}

}  // namespace
