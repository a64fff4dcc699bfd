#include "TrackVerb.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <opencv2/core/utils/logger.hpp>
#include <optional>

#include "ToolArgs.h"
#include "tracker/ImageIo.h"
#include "tracker/ImageTracker.h"
#include "tracker/IntrinsicsFile.h"
#include "tracker/ReplaySource.h"

namespace tracker {
namespace {

namespace fs = std::filesystem;

// Pictures have no frame rate; they are shown as a camera would deliver them.
constexpr double kPictureFps = 30.0;

bool isPictureFile(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string number(double v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// The value below which `share` of the sorted values lie.
double quantile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, i == 0 ? 0 : i - 1)];
}

struct Run {
    ImageTracker& tracker;
    std::ostream& out;
    std::uint64_t frame = 0;
    double clock = 0.0;
    int found = 0;
    int lost = 0;
    std::vector<double> ms;

    double nextPictureTime() const { return frame == 0 ? 0.0 : clock + 1.0 / kPictureFps; }

    void track(const Image& image, const std::string& source, double timestamp) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<TargetEvent> events =
            tracker.processFrame(image.view(), timestamp, frame);
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        ms.push_back(elapsed);
        std::string line = "{\"frame\": " + std::to_string(frame) +
                           ", \"source\": " + jsonText(source) + ", \"events\": [";
        for (std::size_t i = 0; i < events.size(); ++i) {
            const bool isFound = events[i].kind == TargetEvent::Kind::Found;
            (isFound ? found : lost) += 1;
            line += (i ? ", " : "") + std::string("{\"target\": ") + jsonText(events[i].name) +
                    ", \"event\": \"" + (isFound ? "found" : "lost") + "\"}";
        }
        line += "], \"tracked\": [";
        const std::vector<TargetState> tracked = tracker.trackedTargets();
        for (std::size_t i = 0; i < tracked.size(); ++i) {
            line += (i ? ", " : "") + std::string("{\"target\": ") + jsonText(tracked[i].name) +
                    ", \"corners\": [";
            for (std::size_t c = 0; c < 4; ++c) {
                line += (c ? ", [" : "[") + number(tracked[i].corners[c][0], 1) + ", " +
                        number(tracked[i].corners[c][1], 1) + "]";
            }
            line += "], \"inliers\": " + std::to_string(tracked[i].inliers) + "}";
        }
        line += "], \"ms\": " + number(elapsed, 2) + "}\n";
        out << line;
        ++frame;
        clock = timestamp;
    }
};

}  // namespace

int trackVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto o = parseToolArgs(args, 1, {"--intrinsics", "--fov", "--repeat"}, err);
    if (!o) {
        return kUsageError;
    }
    if (o->positional.size() < 2 || fs::path(o->positional[0]).extension() != ".xml") {
        err << "globelens-dataset: track needs a DATASET.xml and at least one video, folder or "
               "picture\n";
        return kUsageError;
    }
    TrackerConfig config;
    if (o->has("--intrinsics") && o->has("--fov")) {
        err << "globelens-dataset: give --intrinsics or --fov, not both\n";
        return kUsageError;
    }
    if (const auto file = o->value("--intrinsics")) {
        std::string error;
        const auto intrinsics = loadIntrinsics(*file, error);
        if (!intrinsics) {
            err << "globelens-dataset: " << error << "\n";
            return kUsageError;
        }
        config.intrinsics = *intrinsics;
    }
    if (const auto fov = o->value("--fov")) {
        const auto degrees = parseNumber(*fov);
        if (!degrees || *degrees < 10.0 || *degrees > 150.0) {
            err << "globelens-dataset: --fov is the horizontal field of view in degrees (10 to "
                   "150), not '"
                << *fov << "'\n";
            return kUsageError;
        }
        config.fieldOfViewDegrees = *degrees;
    }
    int repeat = 3;
    if (const auto text = o->value("--repeat")) {
        const auto n = parseWholeNumber(*text);
        if (!n || *n < 1 || *n > 1000) {
            err << "globelens-dataset: --repeat is how many frames each picture is shown (1 to "
                   "1000), not '"
                << *text << "'\n";
            return kUsageError;
        }
        repeat = *n;
    }
    const std::vector<std::string> sources(o->positional.begin() + 1, o->positional.end());
    for (const std::string& source : sources) {
        std::error_code ec;
        if (!fs::exists(source, ec)) {
            err << "globelens-dataset: " << source << " does not exist\n";
            return kUsageError;
        }
    }

    // OpenCV's own lines about the video back ends it tried say nothing the log line of a
    // source that cannot be opened does not.
    const cv::utils::logging::LogLevel openCvLog =
        cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    struct RestoreLog {
        cv::utils::logging::LogLevel level;
        ~RestoreLog() { cv::utils::logging::setLogLevel(level); }
    } restoreLog{openCvLog};

    ImageTracker tracker(config);
    const auto dataset = tracker.loadDataset(o->positional[0]);
    if (!dataset) {
        return kFailure;  // the library's log line says why
    }
    tracker.activateDataset(*dataset);

    Run run{tracker, out, 0, 0.0, 0, 0, {}};
    for (const std::string& source : sources) {
        std::error_code ec;
        if (!fs::is_directory(source, ec) && isPictureFile(source)) {
            // The library's log line says why.
            const std::optional<Image> picture = loadImage(source);
            if (!picture) {
                return kFailure;
            }
            for (int i = 0; i < repeat; ++i) {
                run.track(*picture, source, run.nextPictureTime());
            }
            continue;
        }
        ReplayOptions options;
        options.fps = kPictureFps;
        ReplaySource replay(source, options);
        if (!replay.start()) {
            return kFailure;
        }
        const bool folder = fs::is_directory(source, ec);
        const double start = run.nextPictureTime();
        std::uint64_t frames = 0;
        for (; auto frame = replay.nextFrame(); ++frames) {
            if (!folder) {
                run.track(frame->image, source, start + frame->timestamp);
                continue;
            }
            const std::string picture = replay.lastPicture().string();
            for (int i = 0; i < repeat; ++i) {
                run.track(frame->image, picture, run.nextPictureTime());
            }
        }
        if (frames == 0) {
            err << "globelens-dataset: no frame could be read from " << source << "\n";
            return kFailure;
        }
    }
    out << "{\"frames\": " << run.frame << ", \"found\": " << run.found
        << ", \"lost\": " << run.lost << ", \"median_ms\": " << number(quantile(run.ms, 0.5), 2)
        << ", \"p90_ms\": " << number(quantile(run.ms, 0.9), 2) << "}\n";
    return 0;
}

}  // namespace tracker
