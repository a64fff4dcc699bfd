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

    std::string name() const {
        return options.path.empty() ? std::to_string(options.device) : options.path;
    }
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
    if (s.grabber.joinable()) {
        s.grabber.join();  // a camera that was lost
    }
    const bool opened = s.options.path.empty() ? s.capture.open(s.options.device, cv::CAP_ANY)
                                               : s.capture.open(s.options.path, cv::CAP_ANY);
    if (!opened || !s.capture.isOpened()) {
        log(LogLevel::Error, "cannot open camera " + s.name());
        return false;
    }
    s.capture.set(cv::CAP_PROP_FRAME_WIDTH, s.options.width);
    s.capture.set(cv::CAP_PROP_FRAME_HEIGHT, s.options.height);
    s.capture.set(cv::CAP_PROP_FPS, s.options.fps);
    if (s.options.continuousAutofocus && !s.capture.set(cv::CAP_PROP_AUTOFOCUS, 1)) {
        log(LogLevel::Info, "camera " + s.name() + " does not offer continuous autofocus");
    }
    s.width = static_cast<int>(s.capture.get(cv::CAP_PROP_FRAME_WIDTH));
    s.height = static_cast<int>(s.capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    const Intrinsics& calibrated = s.options.intrinsics;
    if (calibrated.valid() && calibrated.width > 0 &&
        (calibrated.width != s.width || calibrated.height != s.height)) {
        log(LogLevel::Info, "camera " + s.name() + " delivers " + std::to_string(s.width) + "x" +
                                std::to_string(s.height) + "; its intrinsics for " +
                                std::to_string(calibrated.width) + "x" +
                                std::to_string(calibrated.height) + " are scaled to that");
    }
    s.started = std::chrono::steady_clock::now();
    s.count = 0;
    s.handedOut = 0;
    s.newest.reset();
    s.running = true;
    s.grabber = std::thread([this] {
        Impl& g = *impl_;
        cv::Mat bgr, rgb;
        int failures = 0;
        while (g.running) {
            bool got;
            {
                std::lock_guard captureLock(g.captureMutex);
                got = g.capture.read(bgr);
            }
            if (!got || bgr.empty()) {
                // Said once, not fifty times a second.
                if (failures++ == 0) {
                    log(LogLevel::Warning, "camera " + g.name() + " delivered no frame");
                }
                if (failures >= g.options.failuresBeforeLost) {
                    log(LogLevel::Error, "camera " + g.name() + " was lost");
                    {
                        std::lock_guard lock(g.mutex);
                        g.running = false;
                    }
                    g.arrived.notify_all();
                    return;
                }
                std::this_thread::sleep_for(g.options.retryDelay);
                continue;
            }
            if (failures > 0) {
                log(LogLevel::Info, "camera " + g.name() + " delivers frames again");
                failures = 0;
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
    {
        std::lock_guard lock(s.mutex);
        s.running = false;
        s.newest.reset();
    }
    s.arrived.notify_all();
    if (s.grabber.joinable()) {
        s.grabber.join();
    }
    std::lock_guard captureLock(s.captureMutex);
    if (s.capture.isOpened()) {
        s.capture.release();
    }
}

bool WebcamSource::running() const {
    return impl_->running;
}

std::optional<Frame> WebcamSource::nextFrame() {
    Impl& s = *impl_;
    std::unique_lock lock(s.mutex);
    // Frames that arrived since the last call are skipped: tracking always sees the newest.
    auto fresh = [&] { return s.newest && s.count > s.handedOut; };
    s.arrived.wait_for(lock, std::chrono::seconds(1), [&] { return !s.running || fresh(); });
    // The last frame of a camera that was lost since is still handed out.
    if (!fresh()) {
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
    if (impl_->options.intrinsics.valid()) {
        return impl_->options.intrinsics.forPictureSize(w, h);
    }
    return Intrinsics::fromFieldOfView(w, h, impl_->options.fieldOfViewDegrees);
}

}  // namespace tracker
