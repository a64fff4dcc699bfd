#include "app/main/CommandLine.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "app/ar/DatasetSettings.h"

namespace globelens {

namespace {

// "--name VALUE" or "--name=VALUE".
struct Reader {
    std::span<const char* const> args;
    std::size_t i = 0;

    bool done() const { return i >= args.size(); }
    std::string_view current() const { return args[i]; }
    std::string value(std::string_view option) {
        const std::string_view arg = current();
        if (const auto eq = arg.find('='); eq != std::string_view::npos)
            return std::string(arg.substr(eq + 1));
        if (i + 1 >= args.size())
            throw UsageError(std::string(option) + " needs a value");
        return args[++i];
    }
};

std::uint64_t count(const std::string& text, std::string_view option) {
    std::uint64_t n = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || n == 0)
        throw UsageError(std::string(option) + " needs a whole number above 0, not \"" + text +
                         "\"");
    return n;
}

double rate(const std::string& text) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() ||
        !std::isfinite(v) || v < 1 || v > 1000)
        throw UsageError("--fps needs a number of frames a second from 1 to 1000, not \"" + text +
                         "\"");
    return v;
}

std::string cameraKind(const std::string& text) {
    if (text != "webcam" && text != "synthetic" && text != "scripted")
        throw UsageError("--camera is webcam, synthetic or scripted, not \"" + text + "\"");
    return text;
}

std::string webcamDevice(const std::string& text) {
    const bool index = !text.empty() && text.size() <= 3 &&
                       text.find_first_not_of("0123456789") == std::string::npos;
    if (!index && (text.empty() || text.front() != '/'))
        throw UsageError("--camera-device is a camera's number or its device path, not \"" + text +
                         "\"");
    return text;
}

std::string serverOrigin(const std::string& text) {
    try {
        datasetServerOrigin(text);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string("--dataset-server: ") + e.what());
    }
    return text;
}

std::filesystem::path path(const std::string& text, std::string_view option) {
    if (text.empty())
        throw UsageError(std::string(option) + " needs a path");
    return text;
}

}  // namespace

CommandLine CommandLine::parse(std::span<const char* const> arguments) {
    CommandLine line;
    Reader r{arguments};
    for (; !r.done(); ++r.i) {
        const std::string_view arg = r.current();
        const std::string_view name = arg.substr(0, arg.find('='));
        const bool hasValue = name.size() != arg.size();
        auto flag = [&](bool& field) {
            if (hasValue)
                throw UsageError(std::string(name) + " takes no value");
            field = true;
        };
        if (name == "--help" || name == "-h")
            flag(line.help);
        else if (name == "--version")
            flag(line.version);
        else if (name == "--headless")
            flag(line.headless);
        else if (name == "--assets")
            line.assets = path(r.value(name), name);
        else if (name == "--data-dir")
            line.dataDir = path(r.value(name), name);
        else if (name == "--log")
            line.log = path(r.value(name), name);
        else if (name == "--script")
            line.script = path(r.value(name), name);
        else if (name == "--fps")
            line.fps = rate(r.value(name));
        else if (name == "--max-frames")
            line.maxFrames = count(r.value(name), name);
        else if (name == "--camera")
            line.camera = cameraKind(r.value(name));
        else if (name == "--camera-device")
            line.cameraDevice = webcamDevice(r.value(name));
        else if (name == "--camera-intrinsics")
            line.cameraIntrinsics = path(r.value(name), name);
        else if (name == "--dataset-server")
            line.datasetServer = serverOrigin(r.value(name));
        else if (name == "--packaged-dataset")
            flag(line.packagedDataset);
        else if (name == "--weather-server")
            line.weatherServer = r.value(name);
        else if (name == "--weather-key-file")
            line.weatherKeyFile = path(r.value(name), name);
        else if (name == "--extra-ca")
            line.extraCa = path(r.value(name), name);
        else if (name == "--crash-after-writes")
            line.crashAfterWrites = count(r.value(name), name);
        else
            throw UsageError("unknown option \"" + std::string(arg) + "\" (see --help)");
    }
    if (line.cameraDevice && line.camera && *line.camera != "webcam")
        throw UsageError("--camera-device is for the webcam, not --camera " + *line.camera);
    if (line.cameraIntrinsics && line.camera && *line.camera != "webcam")
        throw UsageError("--camera-intrinsics is for the webcam, not --camera " + *line.camera);
    return line;
}

const char* CommandLine::usage() {
    return "usage: globelens [options]\n"
           "  --headless         run without a window, on the virtual clock\n"
           "  --data-dir DIR     the folder of the stored settings and the app's files\n"
           "                     (default: the user's data folder for globelens)\n"
           "  --assets DIR       the packaged assets (default: the ones the program came with)\n"
           "  --log FILE         write the log to FILE as well as to standard error\n"
           "  --script FILE      run a journey script (see docs/scripts.md), then end\n"
           "  --fps N            frames a second, 1 to 1000 (default 60)\n"
           "  --max-frames N     end the run after N frames (a script run: 216000 unless\n"
           "                     given)\n"
           "  --camera KIND      what tracking looks through: webcam (the default in a window),\n"
           "                     synthetic (the packaged targets shown in turn) or scripted\n"
           "  --camera-device D  which webcam: its number (default 0) or its device path\n"
           "  --camera-intrinsics FILE\n"
           "                     the webcam's calibration (globelens-dataset calibrate);\n"
           "                     without one its field of view is the CameraFieldOfView setting\n"
           "  --dataset-server H host name or https origin of the tracking dataset's server\n"
           "  --packaged-dataset store the packaged tracking dataset when none is stored\n"
           "  --weather-server URL\n"
           "                     the weather service's https root (default: the setting\n"
           "                     WeatherServer, or GLOBELENS_WEATHER_SERVER)\n"
           "  --weather-key-file FILE\n"
           "                     the weather service's key, on the first line of FILE\n"
           "                     (default: GLOBELENS_WEATHER_KEY)\n"
           "  --extra-ca FILE    trust the PEM certificates in FILE besides the system's\n"
           "  --crash-after-writes N  for crash tests: kill the run with SIGKILL at the N-th\n"
           "                     step of its durable writes (settings, dataset)\n"
           "  --help             show this help\n"
           "  --version          show the version\n"
           "Exit status: 0 when the app quits or the script ends; 1 when a script step fails\n"
           "or a folder cannot be used; 2 for a bad command line.\n";
}

}  // namespace globelens
