#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <sstream>

#include "Scenes.h"
#include "ToolRun.h"
#include "tracker/ImageIo.h"

namespace {

namespace fs = std::filesystem;

const std::string kDataset = GLOBELENS_ASSETS_DIR "/Tracking/Quorvane.xml";

using testsupport::runTool;
using testsupport::ToolRun;

std::vector<cv::FileStorage> jsonLines(const std::string& text) {
    std::vector<cv::FileStorage> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.emplace_back(
            line, cv::FileStorage::READ | cv::FileStorage::MEMORY | cv::FileStorage::FORMAT_JSON);
    }
    return lines;
}

class TrackVerb : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("globelens-track-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        camera_ = scenes::clutteredCamera(0, 3);
        // Target 1 comes into view on frame 5, turns slowly and is gone after frame 24.
        camera_->addTarget(scenes::targetPicture(1), scenes::kTargetWidth,
                           [](std::uint64_t i) -> std::optional<tracker::Pose> {
                               if (i < 5 || i >= 25) {
                                   return std::nullopt;
                               }
                               return scenes::viewPose(0.15, 10.0 + static_cast<double>(i), 30.0,
                                                       5.0);
                           });
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Where the picture's corners (top-left, top-right, bottom-right, bottom-left) are drawn.
    std::vector<cv::Point2d> corners(std::uint64_t frame) const {
        const double w = scenes::kTargetWidth / 2, h = scenes::kTargetHeight / 2;
        std::vector<cv::Point2d> out;
        for (const auto& [x, y] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}}) {
            const auto p = camera_->project(0, frame, x, y);
            out.emplace_back((*p)[0], (*p)[1]);
        }
        return out;
    }
    fs::path dir_;
    std::unique_ptr<tracker::SyntheticCamera> camera_;
};

TEST_F(TrackVerb, PrintsTheFoundTargetAndItsCornersFrameByFrame) {
    const fs::path clip = dir_ / "clip.avi";
    cv::VideoWriter writer(clip.string(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30.0,
                           cv::Size(640, 480));
    if (!writer.isOpened()) {
        GTEST_SKIP() << "this OpenCV build cannot write MJPG video";
    }
    constexpr int kFrames = 32;
    for (int i = 0; i < kFrames; ++i) {
        const tracker::Frame f = camera_->render(static_cast<std::uint64_t>(i));
        cv::Mat rgb(480, 640, CV_8UC3, const_cast<std::uint8_t*>(f.image.data())), bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        writer.write(bgr);
    }
    writer.release();

    const ToolRun r = runTool({"track", kDataset, clip.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kFrames + 1));
    int foundAt = -1, lostAt = -1, checked = 0;
    for (int i = 0; i < kFrames; ++i) {
        const cv::FileNode line = lines[static_cast<std::size_t>(i)].root();
        EXPECT_EQ(static_cast<int>(line["frame"]), i);
        EXPECT_EQ(static_cast<std::string>(line["source"]), clip.string());
        EXPECT_GE(static_cast<double>(line["ms"]), 0.0);
        for (const cv::FileNode& e : line["events"]) {
            EXPECT_EQ(static_cast<std::string>(e["target"]), "1");
            (static_cast<std::string>(e["event"]) == "found" ? foundAt : lostAt) = i;
        }
        const cv::FileNode tracked = line["tracked"];
        if (tracked.size() == 0) {
            continue;
        }
        ASSERT_EQ(tracked.size(), 1u) << "frame " << i;
        EXPECT_EQ(static_cast<std::string>(tracked[0]["target"]), "1");
        EXPECT_GE(static_cast<int>(tracked[0]["inliers"]), 10);
        if (i >= 25) {
            continue;  // held through the frames before it is lost
        }
        const auto truth = corners(static_cast<std::uint64_t>(i));
        for (int c = 0; c < 4; ++c) {
            const cv::FileNode corner = tracked[0]["corners"][c];
            EXPECT_NEAR(static_cast<double>(corner[0]), truth[static_cast<std::size_t>(c)].x, 3.0)
                << "frame " << i << " corner " << c;
            EXPECT_NEAR(static_cast<double>(corner[1]), truth[static_cast<std::size_t>(c)].y, 3.0)
                << "frame " << i << " corner " << c;
        }
        ++checked;
    }
    EXPECT_GE(foundAt, 5);
    EXPECT_LE(foundAt, 7);
    EXPECT_GE(lostAt, 25);
    EXPECT_LE(lostAt, 28);
    EXPECT_GE(checked, 15);
    const cv::FileNode summary = lines.back().root();
    EXPECT_EQ(static_cast<int>(summary["frames"]), kFrames);
    EXPECT_EQ(static_cast<int>(summary["found"]), 1);
    EXPECT_EQ(static_cast<int>(summary["lost"]), 1);
    EXPECT_GT(static_cast<double>(summary["p90_ms"]), 0.0);
    EXPECT_GE(static_cast<double>(summary["p90_ms"]), static_cast<double>(summary["median_ms"]));
}

TEST_F(TrackVerb, ShowsEachPictureForTheRepeatCountAndRefusesBadInput) {
    ASSERT_TRUE(tracker::saveImage(dir_ / "seen.png", camera_->render(10).image));
    fs::create_directories(dir_ / "folder");
    ASSERT_TRUE(tracker::saveImage(dir_ / "folder" / "a.png", camera_->render(0).image));
    ASSERT_TRUE(tracker::saveImage(dir_ / "folder" / "b.png", camera_->render(11).image));
    const ToolRun r = runTool({"track", kDataset, "--repeat", "2", "--fov", "60",
                               (dir_ / "seen.png").string(), (dir_ / "folder").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 7u);
    const std::string sources[] = {"seen.png",     "seen.png",     "folder/a.png",
                                   "folder/a.png", "folder/b.png", "folder/b.png"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<std::string>(lines[i].root()["source"]),
                  (dir_ / sources[i]).string());
    }
    // Found on the picture's second frame, held while the empty picture is shown.
    EXPECT_EQ(lines[1].root()["events"].size(), 1u);
    EXPECT_EQ(static_cast<std::string>(lines[1].root()["events"][0]["event"]), "found");
    EXPECT_EQ(static_cast<int>(lines[6].root()["found"]), 1);

    fs::create_directories(dir_ / "empty");
    std::ofstream(dir_ / "junk.avi") << "not a video";
    std::ofstream(dir_ / "junk.png") << "not a picture";
    struct Case {
        std::vector<std::string> args;
        const char* message;
        int code;
    };
    const Case cases[] = {
        {{"track", kDataset}, "track needs a DATASET.xml and at least one", 2},
        {{"track", (dir_ / "none.xml").string(), (dir_ / "seen.png").string()},
         "cannot load dataset",
         1},
        {{"track", kDataset, (dir_ / "gone.avi").string()}, "gone.avi does not exist", 2},
        {{"track", kDataset, (dir_ / "empty").string()}, "holds no pictures", 1},
        {{"track", kDataset, (dir_ / "junk.avi").string()}, "cannot open video", 1},
        {{"track", kDataset, (dir_ / "junk.png").string()}, "cannot read picture", 1},
        {{"track", kDataset, "--fov", "0", (dir_ / "seen.png").string()}, "--fov is the", 2},
        {{"track", kDataset, "--repeat", "many", (dir_ / "seen.png").string()}, "--repeat is", 2},
        {{"track", kDataset, "--intrinsics", (dir_ / "k.json").string(),
          (dir_ / "seen.png").string()},
         "k.json does not exist",
         2},
        {{"track", kDataset, "--intrinsics", "k.json", "--fov", "60", (dir_ / "seen.png").string()},
         "not both",
         2},
    };
    for (const Case& c : cases) {
        const ToolRun bad = runTool(c.args);
        EXPECT_EQ(bad.code, c.code) << c.message;
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
        EXPECT_EQ(bad.out, "") << c.message;
        EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
    }
}

}  // namespace
