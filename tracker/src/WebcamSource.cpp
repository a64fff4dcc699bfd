#include "tracker/WebcamSource.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <thread>

#include "CvBridge.h"
#include "tracker/Log.h"

namespace tracker {

struct WebcamSource::Impl {
    WebcamOptions options;
    cv::VideoCapture capture;
    std::thread grabber;
    std::atomic<bool> running{false};
    std::mutex mutex;
    // Guards the capture itself: the grabber reads while the app may change its settings.
    std::mutex captureMutex;
    std::condition_variable arrived;
    std::optional<Frame> newest;
    std::uint64_t handedOut = 0;
    std::uint64_t count = 0;
    int width = 0;
    int height = 0;
    std::chrono::steady_clock::time_point started;
};

WebcamSource::WebcamSource(WebcamOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
}

WebcamSource::~WebcamSource() {
    stop();
}

bool WebcamSource::start() {
    Impl& s = *impl_;
    if (s.running) {
        return true;
    }
    if (!s.capture.open(s.options.device, cv::CAP_ANY) || !s.capture.isOpened()) {
        log(LogLevel::Error, "cannot open camera " + std::to_string(s.options.device));
        return false;
    }
    s.capture.set(cv::CAP_PROP_FRAME_WIDTH, s.options.width);
    s.capture.set(cv::CAP_PROP_FRAME_HEIGHT, s.options.height);
    s.capture.set(cv::CAP_PROP_FPS, s.options.fps);
    if (s.options.continuousAutofocus && !s.capture.set(cv::CAP_PROP_AUTOFOCUS, 1)) {
        log(LogLevel::Info,
            "camera " + std::to_string(s.options.device) + " does not offer continuous autofocus");
    }
    s.width = static_cast<int>(s.capture.get(cv::CAP_PROP_FRAME_WIDTH));
    s.height = static_cast<int>(s.capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    s.started = std::chrono::steady_clock::now();
    s.count = 0;
    s.handedOut = 0;
    s.newest.reset();
    s.running = true;
    s.grabber = std::thread([this] {
        Impl& g = *impl_;
        cv::Mat bgr, rgb;
        while (g.running) {
            bool got;
            {
                std::lock_guard captureLock(g.captureMutex);
                got = g.capture.read(bgr);
            }
            if (!got || bgr.empty()) {
                log(LogLevel::Warning,
                    "camera " + std::to_string(g.options.device) + " delivered no frame");
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
            Frame frame;
            frame.image = imageFromMat(rgb);
            frame.timestamp =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - g.started).count();
            {
                std::lock_guard lock(g.mutex);
                frame.index = g.count++;
                g.newest = frame;
            }
            publish(frame);
            g.arrived.notify_all();
        }
    });
    return true;
}

void WebcamSource::stop() {
    Impl& s = *impl_;
    s.running = false;
    if (s.grabber.joinable()) {
        s.grabber.join();
    }
    if (s.capture.isOpened()) {
        s.capture.release();
    }
    s.arrived.notify_all();
}

bool WebcamSource::running() const {
    return impl_->running;
}

std::optional<Frame> WebcamSource::nextFrame() {
    Impl& s = *impl_;
    std::unique_lock lock(s.mutex);
    // Frames that arrived since the last call are skipped: tracking always sees the newest.
    const bool got = s.arrived.wait_for(lock, std::chrono::seconds(1), [&] {
        return !s.running || (s.newest && s.count > s.handedOut);
    });
    if (!got || !s.running || !s.newest) {
        return std::nullopt;
    }
    s.handedOut = s.count;
    return s.newest;
}

bool WebcamSource::setContinuousAutofocus(bool on) {
    Impl& s = *impl_;
    std::lock_guard lock(s.captureMutex);
    return s.running && s.capture.isOpened() && s.capture.set(cv::CAP_PROP_AUTOFOCUS, on ? 1 : 0);
}

Intrinsics WebcamSource::intrinsics() const {
    const int w = impl_->width > 0 ? impl_->width : impl_->options.width;
    const int h = impl_->height > 0 ? impl_->height : impl_->options.height;
    return Intrinsics::fromFieldOfView(w, h, impl_->options.fieldOfViewDegrees);
}

}  // namespace tracker
