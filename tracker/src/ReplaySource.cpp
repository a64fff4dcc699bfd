#include "tracker/ReplaySource.h"

#include <algorithm>
#include <cctype>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <vector>

#include "CvBridge.h"
#include "tracker/ImageIo.h"
#include "tracker/Log.h"

namespace tracker {
namespace {

bool isPicture(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

}  // namespace

struct ReplaySource::Impl {
    std::filesystem::path path;
    ReplayOptions options;
    bool running = false;
    std::vector<std::filesystem::path> pictures;
    std::size_t nextPicture = 0;
    std::filesystem::path lastPicture;
    cv::VideoCapture video;
    double fps = 30.0;
    std::uint64_t index = 0;
};

ReplaySource::ReplaySource(std::filesystem::path path, ReplayOptions options)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->options = options;
}

ReplaySource::~ReplaySource() = default;

bool ReplaySource::start() {
    Impl& s = *impl_;
    stop();
    s.index = 0;
    s.fps = s.options.fps > 0.0 ? s.options.fps : 30.0;
    std::error_code error;
    if (std::filesystem::is_directory(s.path, error)) {
        s.pictures.clear();
        for (const auto& entry : std::filesystem::directory_iterator(s.path, error)) {
            if (entry.is_regular_file() && isPicture(entry.path())) {
                s.pictures.push_back(entry.path());
            }
        }
        std::sort(s.pictures.begin(), s.pictures.end());
        if (s.pictures.empty()) {
            log(LogLevel::Error, "replay folder " + s.path.string() + " holds no pictures");
            return false;
        }
        s.nextPicture = 0;
        s.running = true;
        return true;
    }
    if (!std::filesystem::is_regular_file(s.path, error)) {
        log(LogLevel::Error, "replay source " + s.path.string() + " does not exist");
        return false;
    }
    if (!s.video.open(s.path.string()) || !s.video.isOpened()) {
        log(LogLevel::Error, "cannot open video " + s.path.string());
        return false;
    }
    const double stated = s.video.get(cv::CAP_PROP_FPS);
    if (stated > 0.0 && stated < 1000.0) {
        s.fps = stated;
    }
    s.running = true;
    return true;
}

void ReplaySource::stop() {
    impl_->running = false;
    if (impl_->video.isOpened()) {
        impl_->video.release();
    }
}

bool ReplaySource::running() const {
    return impl_->running;
}

std::optional<Frame> ReplaySource::nextFrame() {
    Impl& s = *impl_;
    if (!s.running) {
        return std::nullopt;
    }
    Frame frame;
    if (!s.pictures.empty()) {
        if (s.nextPicture >= s.pictures.size()) {
            if (!s.options.loop) {
                s.running = false;
                return std::nullopt;
            }
            s.nextPicture = 0;
        }
        std::optional<Image> picture = loadImage(s.pictures[s.nextPicture++]);
        s.lastPicture = s.pictures[s.nextPicture - 1];
        if (!picture) {
            s.running = false;
            return std::nullopt;
        }
        frame.image = std::move(*picture);
    } else {
        cv::Mat bgr;
        if (!s.video.read(bgr) || bgr.empty()) {
            if (!s.options.loop || !s.video.set(cv::CAP_PROP_POS_FRAMES, 0) || !s.video.read(bgr) ||
                bgr.empty()) {
                s.running = false;
                return std::nullopt;
            }
        }
        cv::Mat rgb;
        cv::cvtColor(bgr, rgb, bgr.channels() == 1 ? cv::COLOR_GRAY2RGB : cv::COLOR_BGR2RGB);
        frame.image = imageFromMat(rgb);
    }
    frame.index = s.index++;
    frame.timestamp = static_cast<double>(frame.index) / s.fps;
    publish(frame);
    return frame;
}

std::filesystem::path ReplaySource::lastPicture() const {
    return impl_->lastPicture;
}

Intrinsics ReplaySource::intrinsics() const {
    return impl_->options.intrinsics;
}

}  // namespace tracker
