#include <gtest/gtest.h>

#include <vector>

#include "app/main/CommandLine.h"
#include "app/main/FramePacer.h"

using namespace globelens;

namespace {

CommandLine parse(std::vector<const char*> args) {
    return CommandLine::parse(args);
}

TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    const auto line = parse({"--headless", "--data-dir", "/d", "--assets=/a", "--log", "run.log",
                             "--script=j.script", "--fps", "30", "--max-frames=500"});
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.dataDir, std::filesystem::path("/d"));
    EXPECT_EQ(line.assets, std::filesystem::path("/a"));
    EXPECT_EQ(line.log, std::filesystem::path("run.log"));
    EXPECT_EQ(line.script, std::filesystem::path("j.script"));
    EXPECT_DOUBLE_EQ(line.fps, 30);
    EXPECT_EQ(line.maxFrames, 500u);
    const auto tracking =
        parse({"--camera=synthetic", "--dataset-server", "127.0.0.1:8443", "--packaged-dataset"});
    EXPECT_EQ(tracking.camera, "synthetic");
    EXPECT_EQ(tracking.datasetServer, "127.0.0.1:8443");
    EXPECT_TRUE(tracking.packagedDataset);
    EXPECT_EQ(parse({"--camera-device", "2"}).cameraDevice, "2");
    EXPECT_EQ(parse({"--camera=webcam", "--camera-device=/dev/v4l/by-id/usb-cam"}).cameraDevice,
              "/dev/v4l/by-id/usb-cam");
    EXPECT_EQ(parse({"--camera-intrinsics", "cam.json"}).cameraIntrinsics,
              std::filesystem::path("cam.json"));
    const auto weather = parse({"--weather-server=https://127.0.0.1:9/", "--weather-key-file",
                                "key.txt", "--extra-ca", "ca.pem"});
    EXPECT_EQ(weather.weatherServer, "https://127.0.0.1:9/");
    EXPECT_EQ(weather.weatherKeyFile, std::filesystem::path("key.txt"));
    EXPECT_EQ(weather.extraCa, std::filesystem::path("ca.pem"));
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    const auto plain = parse({});
    EXPECT_FALSE(plain.headless);
    EXPECT_DOUBLE_EQ(plain.fps, 60);
    EXPECT_EQ(plain.maxFrames, 0u);
    EXPECT_FALSE(plain.dataDir);
}

TEST(CommandLineTest, RefusesWhatCannotRunWithAMessageNamingIt) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--colour"}, "unknown option \"--colour\" (see --help)"},
        {{"--script"}, "--script needs a value"},
        {{"--data-dir="}, "--data-dir needs a path"},
        {{"--fps", "0"}, "--fps needs a number of frames a second from 1 to 1000, not \"0\""},
        {{"--fps", "0.0001"},
         "--fps needs a number of frames a second from 1 to 1000, not \"0.0001\""},
        {{"--fps", "1001"}, "--fps needs a number of frames a second from 1 to 1000, not \"1001\""},
        {{"--fps", "60fps"},
         "--fps needs a number of frames a second from 1 to 1000, not \"60fps\""},
        {{"--max-frames", "-3"}, "--max-frames needs a whole number above 0, not \"-3\""},
        {{"--max-frames", "1.5"}, "--max-frames needs a whole number above 0, not \"1.5\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--camera", "phone"}, "--camera is webcam, synthetic or scripted, not \"phone\""},
        {{"--camera-device", "front"},
         "--camera-device is a camera's number or its device path, not \"front\""},
        {{"--camera-device", "-1"},
         "--camera-device is a camera's number or its device path, not \"-1\""},
        {{"--camera", "synthetic", "--camera-device", "1"},
         "--camera-device is for the webcam, not --camera synthetic"},
        {{"--camera-intrinsics="}, "--camera-intrinsics needs a path"},
        {{"--camera=scripted", "--camera-intrinsics", "cam.json"},
         "--camera-intrinsics is for the webcam, not --camera scripted"},
        {{"--dataset-server", "http://example.org"},
         "--dataset-server: the dataset server is reached over https only, not "
         "http://example.org"},
        {{"--dataset-server=example.org/Uploads"},
         "--dataset-server: the dataset server must be a host name (with an optional port) or "
         "an https origin, not example.org/Uploads"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.args);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const UsageError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace

// A stop request (SIGTERM, SIGINT) ends the wait for a frame, however slow the rate: the
// slowest rate would otherwise wait a second.
TEST(FramePacer, AStopRequestEndsTheWaitForTheNextFrame) {
    globelens::FramePacer pacer(1.0);
    std::atomic<bool> stop{true};
    pacer.waitForNextFrame(stop);
    pacer.waitForNextFrame(stop);
    SUCCEED();
}
