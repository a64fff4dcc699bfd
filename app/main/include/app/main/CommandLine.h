#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace globelens {

// A command line that cannot be run; the message names the problem in one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the command line asks for.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    // Unset: the defaults (the packaged assets beside the program or in the source tree; the
    // user's data folder).
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> log;
    std::optional<std::filesystem::path> script;
    // 1 to 1000.
    double fps = 60.0;
    // 0: no limit, but a script run stops at kScriptFrameLimit.
    std::uint64_t maxFrames = 0;
    // An hour of game time at 60 frames a second.
    static constexpr std::uint64_t kScriptFrameLimit = 216000;
    // What the AR engine looks through: "webcam", "synthetic" or "scripted"; unset: the webcam
    // in a window, the scripted back end headless.
    std::optional<std::string> camera;
    // Which webcam: an index ("0" is the first) or a device node such as /dev/video2.
    std::optional<std::string> cameraDevice;
    // The webcam's intrinsics file (globelens-dataset calibrate writes one).
    std::optional<std::filesystem::path> cameraIntrinsics;
    // The tracking dataset's server, and whether to store the packaged dataset when none is.
    std::optional<std::string> datasetServer;
    bool packagedDataset = false;
    std::optional<std::string> weatherServer;
    std::optional<std::filesystem::path> weatherKeyFile;
    std::optional<std::filesystem::path> extraCa;
    // For crash tests: the run kills itself at its N-th durable-write checkpoint (0: never).
    std::uint64_t crashAfterWrites = 0;

    // Arguments without the program name. Throws UsageError.
    static CommandLine parse(std::span<const char* const> arguments);
    static const char* usage();
};

}  // namespace globelens
