#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "CvBridge.h"
#include "LogCapture.h"
#include "Scenes.h"
#include "tracker/ImageIo.h"
#include "tracker/ReplaySource.h"
#include "tracker/SyntheticCamera.h"
#include "tracker/WebcamSource.h"

namespace {

namespace fs = std::filesystem;

// A picture that is grey but for a white square at its top-left corner, so its drawn position
// can be read back from a frame.
tracker::Image markedPicture() {
    tracker::Image p(200, 150, tracker::PixelFormat::Rgb8);
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            const std::uint8_t v = x < 20 && y < 20 ? 255 : 60;
            std::fill(p.row(y) + 3 * x, p.row(y) + 3 * x + 3, v);
        }
    }
    return p;
}

// Centre of the bright pixels of a frame.
cv::Point2d brightCentre(const tracker::Frame& frame) {
    const cv::Mat grey = tracker::greyOf(frame.image.view());
    const cv::Moments m = cv::moments(grey > 200, true);
    return {m.m10 / m.m00, m.m01 / m.m00};
}

TEST(SyntheticCamera, DrawsWherePoseAndIntrinsicsProject) {
    for (double radius : {0.0, 0.15}) {
        SCOPED_TRACE("radius " + std::to_string(radius));
        tracker::SyntheticCamera camera;
        const tracker::Pose pose =
            tracker::Pose::fromEulerDegrees(25, -15, 10, {0.01, -0.005, 0.25});
        camera.addTarget(
            markedPicture(), 0.08,
            [pose](std::uint64_t) { return std::optional<tracker::Pose>(pose); }, radius);
        const cv::Point2d seen = brightCentre(camera.render(0));
        // The marker's centre: 10 of 200 pixels from the left and top edges.
        const double w = 0.08, h = 0.06;
        const auto expected =
            camera.project(0, 0, -0.5 * w + 0.05 * w, -0.5 * h + 10.0 / 150.0 * h);
        ASSERT_TRUE(expected);
        EXPECT_NEAR(seen.x, (*expected)[0], 1.0);
        EXPECT_NEAR(seen.y, (*expected)[1], 1.0);
    }
}

TEST(SyntheticCamera, PacedItGivesNoFrameBeforeTheNextIsDue) {
    tracker::SyntheticCameraOptions options;
    options.paced = true;
    options.fps = 0.001;  // the next frame is a quarter of an hour away
    tracker::SyntheticCamera camera(options);
    ASSERT_TRUE(camera.start());
    ASSERT_TRUE(camera.nextFrame());
    EXPECT_FALSE(camera.nextFrame());
    EXPECT_TRUE(camera.running()) << "a camera between frames is not lost";
    EXPECT_EQ(camera.nextFrameIndex(), 1u);
}

TEST(SyntheticCamera, RendersRepeatablyAndEndsAfterItsFrameCount) {
    tracker::SyntheticCameraOptions options;
    options.frameCount = 3;
    options.seed = 5;
    tracker::SyntheticCamera camera(options);
    camera.addTarget(scenes::targetPicture(2), 0.08, [](std::uint64_t) {
        return std::optional<tracker::Pose>(scenes::viewPose(0.2, 20));
    });
    tracker::SyntheticEffects effects;
    effects.noiseSigma = 5;
    effects.gain = 0.8;
    effects.shading = 0.3;
    camera.setEffects(effects);
    EXPECT_FALSE(camera.nextFrame()) << "not started";
    ASSERT_TRUE(camera.start());
    std::vector<tracker::Frame> frames;
    while (auto f = camera.nextFrame()) {
        frames.push_back(std::move(*f));
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_DOUBLE_EQ(frames[2].timestamp, 2.0 / 30.0);
    EXPECT_FALSE(camera.running()) << "ended";
    const tracker::Frame again = camera.render(1);
    EXPECT_EQ(0, std::memcmp(again.image.data(), frames[1].image.data(), again.image.byteCount()));
    EXPECT_NE(0,
              std::memcmp(frames[0].image.data(), frames[1].image.data(), again.image.byteCount()))
        << "noise differs from frame to frame";
    const auto latest = camera.latestRgb();
    ASSERT_TRUE(latest);
    EXPECT_EQ(0, std::memcmp(latest->data(), frames[2].image.data(), latest->byteCount()));
}

class Replay : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("globelens-replay-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (int i = 0; i < 3; ++i) {
            tracker::Image frame(64, 48, tracker::PixelFormat::Rgb8);
            std::fill(frame.data(), frame.data() + frame.byteCount(),
                      static_cast<std::uint8_t>(40 + 80 * i));
            frames_.push_back(frame);
        }
    }
    void TearDown() override { fs::remove_all(dir_); }
    // An MJPG clip of 64x48 frames (OpenCV's blue-green-red order) at 25 a second; false when
    // this OpenCV build cannot write one.
    static bool writeClip(const fs::path& path, const std::vector<cv::Mat>& frames) {
        cv::VideoWriter writer(path.string(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 25.0,
                               cv::Size(64, 48));
        if (!writer.isOpened()) {
            return false;
        }
        for (const cv::Mat& f : frames) {
            writer.write(f);
        }
        return true;
    }
    fs::path dir_;
    std::vector<tracker::Image> frames_;
};

TEST_F(Replay, PlaysAFolderOfPicturesInNameOrder) {
    // Written out of order; played by name.
    ASSERT_TRUE(tracker::saveImage(dir_ / "frame-002.png", frames_[2]));
    ASSERT_TRUE(tracker::saveImage(dir_ / "frame-000.png", frames_[0]));
    ASSERT_TRUE(tracker::saveImage(dir_ / "frame-001.png", frames_[1]));
    tracker::ReplayOptions options;
    options.fps = 10;
    options.loop = true;
    tracker::ReplaySource replay(dir_, options);
    ASSERT_TRUE(replay.start());
    for (int i = 0; i < 5; ++i) {
        const auto f = replay.nextFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->index, static_cast<std::uint64_t>(i));
        EXPECT_DOUBLE_EQ(f->timestamp, i / 10.0);
        EXPECT_EQ(f->image.data()[0], 40 + 80 * (i % 3)) << "frame " << i;
    }
    replay.stop();
    EXPECT_FALSE(replay.nextFrame());
}

TEST_F(Replay, PlaysAVideoFileToItsEnd) {
    const fs::path video = dir_ / "clip.avi";
    std::vector<cv::Mat> frames;
    for (const auto& f : frames_) {
        frames.emplace_back(48, 64, CV_8UC3, const_cast<std::uint8_t*>(f.data()));
    }
    if (!writeClip(video, frames)) {
        GTEST_SKIP() << "this OpenCV build cannot write MJPG video";
    }
    tracker::ReplaySource replay(video);
    ASSERT_TRUE(replay.start());
    int count = 0;
    while (const auto f = replay.nextFrame()) {
        EXPECT_NEAR(f->image.data()[0], 40 + 80 * count, 12);
        EXPECT_NEAR(f->timestamp, count / 25.0, 1e-9);
        ++count;
    }
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(replay.running());
}

TEST_F(Replay, MissingOrEmptySourcesDoNotStart) {
    LogCapture log;
    EXPECT_FALSE(tracker::ReplaySource(dir_ / "missing.avi").start());
    EXPECT_FALSE(tracker::ReplaySource(dir_).start());
    EXPECT_TRUE(log.contains("does not exist"));
    EXPECT_TRUE(log.contains("holds no pictures"));
}

// No build machine has a camera. The webcam source is driven here through the same capture
// interface by a recorded clip given as its device: frames come through the grab thread in RGB
// at the size the capture reports, and the clip's end is a camera that stops delivering.
TEST_F(Replay, AWebcamDeliversTheNewestFramesInRgbAndStopsWhenItsCameraIsLost) {
    const fs::path video = dir_ / "camera.avi";
    const cv::Mat red(48, 64, CV_8UC3, cv::Scalar(0, 0, 220));
    if (!writeClip(video, {red, red, red, red})) {
        GTEST_SKIP() << "this OpenCV build cannot write MJPG video";
    }
    LogCapture log;
    tracker::WebcamOptions options;
    options.path = video.string();
    options.retryDelay = std::chrono::milliseconds(0);
    options.failuresBeforeLost = 3;
    tracker::WebcamSource camera(options);
    ASSERT_TRUE(camera.start());
    EXPECT_EQ(camera.intrinsics().cx, 32.0);  // the size the capture reports, not the asked one
    int frames = 0;
    while (const auto f = camera.nextFrame()) {
        ASSERT_EQ(f->image.format(), tracker::PixelFormat::Rgb8);
        EXPECT_NEAR(f->image.data()[0], 220, 12);
        EXPECT_NEAR(f->image.data()[2], 0, 12);
        ++frames;
    }
    // Frames that arrive between two calls are skipped for the newest.
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 4);
    EXPECT_FALSE(camera.running());
    EXPECT_EQ(log.count("delivered no frame"), 1) << log.all();
    EXPECT_TRUE(log.contains("camera " + video.string() + " was lost")) << log.all();
    // It can be started again, as after plugging the camera back in.
    ASSERT_TRUE(camera.start());
    EXPECT_TRUE(camera.nextFrame().has_value());
    camera.stop();
    EXPECT_FALSE(camera.running());
}

// A camera that is not there fails cleanly and leaves the source usable.
TEST(Webcam, ACameraThatIsNotThereDoesNotStartAndLeavesTheSourceUsable) {
    LogCapture log;
    tracker::WebcamOptions options;
    options.device = 97;  // no machine has that many
    options.width = 320;
    options.height = 240;
    tracker::WebcamSource camera(options);
    EXPECT_FALSE(camera.start());
    EXPECT_FALSE(camera.running());
    EXPECT_TRUE(log.contains("cannot open camera 97")) << log.all();
    EXPECT_FALSE(camera.nextFrame().has_value());
    EXPECT_FALSE(camera.setContinuousAutofocus(true));
    camera.stop();
    camera.stop();
    // Until a camera reports its size, the asked-for one is used.
    const tracker::Intrinsics k = camera.intrinsics();
    EXPECT_DOUBLE_EQ(k.cx, 160.0);
    EXPECT_DOUBLE_EQ(k.cy, 120.0);
    EXPECT_FALSE(camera.start());  // and it can be tried again
}

}  // namespace
