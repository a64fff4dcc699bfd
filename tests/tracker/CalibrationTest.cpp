#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Chessboard.h"
#include "TargetArt.h"
#include "ToolRun.h"
#include "tracker/ImageIo.h"
#include "tracker/IntrinsicsFile.h"
#include "tracker/SyntheticCamera.h"

namespace {

namespace fs = std::filesystem;

using testsupport::runTool;
using testsupport::ToolRun;

class Calibration : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("globelens-calibration-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
    }
    fs::path dir_;
};

// A 9x6 board of 25 mm squares held at several angles before a camera of known intrinsics.
std::vector<std::string> boardPictures(const fs::path& dir, const tracker::Intrinsics& truth,
                                       int count) {
    constexpr double kSquare = 0.025;
    const tracker::Pose poses[] = {
        tracker::Pose::fromEulerDegrees(0, 0, 0, {0.0, 0.0, 0.55}),
        tracker::Pose::fromEulerDegrees(30, 0, 5, {0.02, 0.01, 0.6}),
        tracker::Pose::fromEulerDegrees(-30, 10, -5, {-0.03, 0.0, 0.6}),
        tracker::Pose::fromEulerDegrees(5, 35, 10, {0.03, -0.02, 0.6}),
        tracker::Pose::fromEulerDegrees(-10, -35, -15, {-0.04, 0.02, 0.62}),
        tracker::Pose::fromEulerDegrees(25, 25, 30, {0.05, 0.04, 0.7}),
        tracker::Pose::fromEulerDegrees(-25, -20, -30, {-0.06, -0.04, 0.7}),
        tracker::Pose::fromEulerDegrees(20, -25, 80, {0.0, 0.03, 0.65}),
    };
    tracker::SyntheticCameraOptions options;
    options.intrinsics = truth;
    tracker::SyntheticCamera camera(options);
    camera.addTarget(tracker::drawChessboard(9, 6, 40), 12 * kSquare,
                     [&poses](std::uint64_t i) { return std::optional<tracker::Pose>(poses[i]); });
    tracker::SyntheticEffects effects;
    effects.noiseSigma = 2.0;
    effects.blurSigma = 0.6;
    camera.setEffects(effects);
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        const fs::path path = dir / ("board-" + std::to_string(i) + ".png");
        EXPECT_TRUE(tracker::saveImage(path, camera.render(static_cast<std::uint64_t>(i)).image));
        files.push_back(path.string());
    }
    return files;
}

TEST_F(Calibration, FindsTheFocalLengthOfTheCameraThatTookTheBoardAndSkipsPicturesWithout) {
    const tracker::Intrinsics truth{600.0, 600.0, 330.0, 236.0, 640, 480, {}};
    std::vector<std::string> args = {"calibrate", "--board",          "9x6", "--square", "0.025",
                                     "--output",  file("camera.json")};
    for (const std::string& picture : boardPictures(dir_, truth, 8)) {
        args.push_back(picture);
    }
    tracker::GlobeArtOptions art;
    art.width = 640;
    art.height = 480;
    ASSERT_TRUE(tracker::saveImage(dir_ / "no-board.png", tracker::drawGlobeRegion(art)));
    args.push_back(file("no-board.png"));

    const ToolRun r = runTool(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("skipped " + file("no-board.png") + ": no 9x6 board found"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("board found in 8 of 9 pictures"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rms reprojection error"), std::string::npos);
    EXPECT_NE(r.out.find("horizontal field of view 56."), std::string::npos) << r.out;
    std::string error;
    const auto k = tracker::loadIntrinsics(file("camera.json"), error);
    ASSERT_TRUE(k) << error;
    EXPECT_NEAR(k->fx, truth.fx, 0.01 * truth.fx);
    EXPECT_NEAR(k->fy, truth.fy, 0.01 * truth.fy);
    EXPECT_NEAR(k->cx, truth.cx, 3.0);
    EXPECT_NEAR(k->cy, truth.cy, 3.0);
    EXPECT_EQ(k->width, 640);
    EXPECT_EQ(k->height, 480);
    EXPECT_EQ(k->distortion.size(), 5u);
}

TEST_F(Calibration, RefusesWhatCannotCalibrate) {
    const tracker::Intrinsics truth{600.0, 600.0, 320.0, 240.0, 640, 480, {}};
    const std::vector<std::string> three = boardPictures(dir_, truth, 3);
    const std::string out = file("c.json");
    struct Case {
        std::vector<std::string> args;
        const char* message;
        int code;
    };
    const Case cases[] = {
        {{"calibrate", "--board", "9x6", "--output", out, three[0]}, "needs --board", 2},
        {{"calibrate", "--board", "9by6", "--square", "0.025", "--output", out, three[0]},
         "--board is the inner corners",
         2},
        {{"calibrate", "--board", "9x6", "--square", "25", "--output", out, three[0]},
         "--square is the side of a square in metres",
         2},
        {{"calibrate", "--board", "9x6", "--square", "0.025", "--output", file("c.txt"), three[0]},
         "must name a .json file",
         2},
        {{"calibrate", "--board", "9x6", "--square", "0.025", "--output", out, file("nope.png")},
         "does not exist",
         2},
        {{"calibrate", "--board", "9x6", "--square", "0.025", "--output", out, three[0], three[1],
          three[2]},
         "needs the board in at least 5 pictures, found in 3",
         1},
        {{"calibrate", "--print-board", file("board.png")}, "must name a .pdf file", 2},
        {{"calibrate", "--print-board", file("board.pdf"), "--paper", "a3"}, "a4 or letter", 2},
        {{"calibrate", "--print-board", file("board.pdf"), "--square", "0.04"},
         "a 9x6 board of 40.0 mm squares (280 x 400 mm) does not fit the paper",
         1},
    };
    for (const Case& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.code, c.code) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(file("board.pdf")));
}

TEST_F(Calibration, PrintsTheBoardOnEitherPaper) {
    for (const auto& [paper, box] : {std::pair{"a4", "/MediaBox [ 0 0 595.275591 841.889764 ]"},
                                     std::pair{"letter", "/MediaBox [ 0 0 612 792 ]"}}) {
        const std::string pdf = file(std::string("board-") + paper + ".pdf");
        const ToolRun r = runTool({"calibrate", "--print-board", pdf, "--paper", paper});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "wrote " + pdf + "\n");
        std::ifstream in(pdf, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(text.rfind("%PDF", 0), 0u);
        EXPECT_NE(text.find(box), std::string::npos) << paper;
    }
}

TEST_F(Calibration, IntrinsicsFilesRoundTripAndNameWhatIsWrong) {
    const tracker::Intrinsics k{
        612.5, 611.25, 318.75, 241.5, 640, 480, {0.1, -0.25, 0.001, 0.0, 0.0}};
    std::string error;
    ASSERT_TRUE(tracker::saveIntrinsics(file("k.json"), k, 0.21, error)) << error;
    const auto back = tracker::loadIntrinsics(file("k.json"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->fx, k.fx);
    EXPECT_EQ(back->fy, k.fy);
    EXPECT_EQ(back->cx, k.cx);
    EXPECT_EQ(back->cy, k.cy);
    EXPECT_EQ(back->width, 640);
    EXPECT_EQ(back->height, 480);
    EXPECT_EQ(back->distortion, k.distortion);

    const std::string good = R"("width": 640, "height": 480, "fx": 600, "fy": 600, "cx": 320)";
    struct Case {
        std::optional<std::string> text;  // none: no file
        std::string message;
    };
    const Case cases[] = {
        {std::nullopt, "does not exist"},
        {"", "is not valid JSON"},
        {"{\"width\": 640,", "is not valid JSON"},
        {"[640, 480]", "is not valid JSON"},
        {"{\"width\": 640, \"height\": 480}", "\"fx\" is missing"},
        {"{\"width\": 0, \"height\": 480, \"fx\": 1, \"fy\": 1, \"cx\": 0, \"cy\": 0}",
         "\"width\" must be a whole number of pixels above 0"},
        {"{" + std::string(good) + ", \"cy\": \"middle\"}", "\"cy\" must be a number"},
        {R"({"width": 640, "height": 480, "fx": -600, "fy": 600, "cx": 320, "cy": 240})",
         "\"fx\" and \"fy\" must be focal lengths in pixels above 0"},
        {"{" + std::string(good) + ", \"cy\": 900}", "must lie within the picture"},
        {"{" + std::string(good) + ", \"cy\": 240, \"distortion\": [0.1, 0.2]}",
         "\"distortion\" must be a list of 4, 5, 8, 12 or 14 numbers"},
        {"{" + std::string(good) + ", \"cy\": 240, \"distortion\": [0.1, 0, 0, \"x\"]}",
         "\"distortion\" must be a list of 4, 5, 8, 12 or 14 numbers"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "bad-" + std::to_string(n++) + ".json";
        if (c.text) {
            write(name, *c.text);
        }
        const auto loaded = tracker::loadIntrinsics(file(name), error);
        EXPECT_FALSE(loaded) << c.message;
        EXPECT_EQ(error.rfind(file(name), 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Without distortion, or with an empty list as written for an undistorted lens, the lens
    // counts as undistorted.
    write("plain.json", "{" + std::string(good) + ", \"cy\": 240}");
    const tracker::Intrinsics pinhole{600, 600, 320, 240, 640, 480, {}};
    ASSERT_TRUE(tracker::saveIntrinsics(file("pinhole.json"), pinhole, 0.0, error)) << error;
    for (const char* name : {"plain.json", "pinhole.json"}) {
        const auto plain = tracker::loadIntrinsics(file(name), error);
        ASSERT_TRUE(plain) << name << ": " << error;
        EXPECT_FALSE(plain->distorted());
    }
}

}  // namespace
