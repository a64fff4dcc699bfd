#include "tracker/opencv/OpenCvBackend.h"

#include <algorithm>
#include <condition_variable>
#include <string>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "tracker/Log.h"
#include "tracker/ar/VisionPose.h"

namespace tracker {

namespace {

PictureFormat pictureFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::Gray8:
            return PictureFormat::Gray8;
        case PixelFormat::Rgb8:
            return PictureFormat::Rgb8;
        case PixelFormat::Rgba8:
            return PictureFormat::Rgba8;
    }
    return PictureFormat::Rgb8;
}

std::shared_ptr<const CameraPicture> pictureOf(const Image& image, std::uint64_t index) {
    auto picture = std::make_shared<CameraPicture>();
    picture->width = image.width();
    picture->height = image.height();
    picture->format = pictureFormat(image.format());
    picture->pixels.assign(image.data(), image.data() + image.byteCount());
    picture->frameIndex = index;
    return picture;
}

void writeToEngineLog(LogLevel level, const std::string& text) {
    const std::string line = "tracker: " + text;
    switch (level) {
        case LogLevel::Info:
            engine::Log::info(line);
            break;
        case LogLevel::Warning:
            engine::Log::warning(line);
            break;
        case LogLevel::Error:
            engine::Log::error(line);
            break;
    }
}

}  // namespace

// The engine log belongs to the main thread; lines from other threads (the worker, a webcam's
// grabber) wait here until the main thread passes by.
struct OpenCvBackend::LogQueue {
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::pair<LogLevel, std::string>> lines;

    void write(LogLevel level, std::string_view text) {
        if (std::this_thread::get_id() == mainThread) {
            flush();
            writeToEngineLog(level, std::string(text));
            return;
        }
        std::lock_guard lock(mutex);
        lines.emplace_back(level, std::string(text));
    }
    void flush() {
        std::vector<std::pair<LogLevel, std::string>> due;
        {
            std::lock_guard lock(mutex);
            due.swap(lines);
        }
        for (const auto& [level, text] : due)
            writeToEngineLog(level, text);
    }
};

struct OpenCvBackend::Worker {
    std::mutex mutex;
    std::condition_variable changed;
    bool requested = false;
    bool busy = false;
    bool quit = false;
    std::thread thread;

    void run(OpenCvBackend& backend) {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return quit || requested; });
            if (quit)
                return;
            requested = false;
            busy = true;
            lock.unlock();
            backend.trackNextFrame();
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }
};

OpenCvBackend::OpenCvBackend(std::shared_ptr<CameraSource> camera, OpenCvBackendOptions options)
    : camera_(std::move(camera)),
      options_(std::move(options)),
      log_(std::make_shared<LogQueue>()),
      tracker_(options_.tracker) {
    silenceOpenCvLog();
    if (options_.trackOnWorker) {
        worker_ = std::make_unique<Worker>();
        worker_->thread = std::thread([this] { worker_->run(*this); });
    }
}

OpenCvBackend::~OpenCvBackend() {
    if (worker_) {
        {
            std::lock_guard lock(worker_->mutex);
            worker_->quit = true;
        }
        worker_->changed.notify_all();
        worker_->thread.join();
    }
    {
        std::lock_guard lock(cameraMutex_);
        if (cameraRunning_)
            camera_->stop();
    }
    setLogCallback({});
    log_->flush();
}

bool OpenCvBackend::initialise() {
    if (!camera_)
        return false;
    std::weak_ptr<LogQueue> queue = log_;
    setLogCallback([queue](LogLevel level, std::string_view text) {
        if (auto q = queue.lock())
            q->write(level, text);
    });
    return true;
}

bool OpenCvBackend::trackingRunning() {
    std::lock_guard lock(trackerMutex_);
    return tracker_.running();
}

void OpenCvBackend::waitForWorker() {
    if (!worker_)
        return;
    std::unique_lock lock(worker_->mutex);
    worker_->changed.wait(lock, [&] { return !worker_->busy && !worker_->requested; });
}

std::optional<BackendDataset> OpenCvBackend::loadDataset(const std::string& xmlPath) {
    std::optional<DatasetId> loaded;
    std::vector<std::string> names;
    {
        std::lock_guard lock(trackerMutex_);
        loaded = tracker_.loadDataset(xmlPath);
        if (loaded)
            names = tracker_.trackableNames(*loaded);
    }
    log_->flush();
    if (!loaded)
        return std::nullopt;
    const int id = nextId_++;
    datasets_[id] = *loaded;
    return BackendDataset{id, std::move(names)};
}

void OpenCvBackend::unloadDataset(int id) {
    const auto it = datasets_.find(id);
    if (it == datasets_.end())
        return;
    {
        std::lock_guard lock(trackerMutex_);
        tracker_.unloadDataset(it->second);
        tracked_ = tracker_.trackedTargets();
    }
    datasets_.erase(it);
    log_->flush();
}

bool OpenCvBackend::activateDataset(int id) {
    const auto it = datasets_.find(id);
    if (it == datasets_.end())
        return false;
    std::lock_guard lock(trackerMutex_);
    return tracker_.activateDataset(it->second);
}

void OpenCvBackend::deactivateDataset(int id) {
    const auto it = datasets_.find(id);
    if (it == datasets_.end())
        return;
    std::lock_guard lock(trackerMutex_);
    tracker_.deactivateDataset(it->second);
    tracked_ = tracker_.trackedTargets();
}

void OpenCvBackend::searchOnly(const std::optional<std::vector<std::string>>& names) {
    std::lock_guard lock(trackerMutex_);
    tracker_.searchOnly(names);
    tracked_ = tracker_.trackedTargets();
}

void OpenCvBackend::startTracking() {
    std::lock_guard lock(trackerMutex_);
    tracker_.start();
}

void OpenCvBackend::stopTracking() {
    std::lock_guard lock(trackerMutex_);
    tracker_.stop();
    tracked_.clear();
}

bool OpenCvBackend::startCamera() {
    Intrinsics intrinsics;
    {
        std::lock_guard lock(cameraMutex_);
        if (cameraRunning_)
            return true;
        if (!camera_->start()) {
            log_->flush();
            return false;
        }
        cameraRunning_ = true;
        intrinsics = camera_->intrinsics();
    }
    std::lock_guard lock(trackerMutex_);
    intrinsics_ = intrinsics;
    if (intrinsics.valid())
        tracker_.setIntrinsics(intrinsics);
    focusMode_ = FocusMode::Normal;
    return true;
}

void OpenCvBackend::stopCamera() {
    {
        std::lock_guard lock(cameraMutex_);
        if (!cameraRunning_)
            return;
        camera_->stop();
        cameraRunning_ = false;
    }
    refreshTracked();
}

void OpenCvBackend::refreshTracked() {
    std::lock_guard lock(trackerMutex_);
    // Whatever was followed is out of sight now; a new start searches afresh.
    if (tracker_.running()) {
        tracker_.stop();
        tracker_.start();
    }
    tracked_.clear();
    picture_.reset();
}

bool OpenCvBackend::setFocusMode(FocusMode mode) {
    bool running = false;
    {
        std::lock_guard lock(cameraMutex_);
        running = cameraRunning_;
    }
    if (!running || std::find(options_.focusModes.begin(), options_.focusModes.end(), mode) ==
                        options_.focusModes.end())
        return false;
    focusMode_ = mode;
    return true;
}

void OpenCvBackend::trackNextFrame() {
    std::optional<Frame> frame;
    bool ended = false;
    {
        std::lock_guard lock(cameraMutex_);
        if (cameraRunning_) {
            frame = camera_->nextFrame();
            // A camera that was lost, or a recording that ended, shows nothing any more:
            // what it showed is not tracked on.
            if (!frame && !camera_->running()) {
                cameraRunning_ = false;
                cameraLost_ = true;
                ended = true;
            }
        }
    }
    if (ended) {
        refreshTracked();
        return;
    }
    std::lock_guard lock(trackerMutex_);
    if (frame) {
        tracker_.processFrame(*frame);
        width_ = frame->image.width();
        height_ = frame->image.height();
        picture_ = pictureOf(frame->image, ++pictures_);
    }
    tracked_ = tracker_.trackedTargets();
}

std::optional<engine::CameraIntrinsics> OpenCvBackend::pictureIntrinsics(int width,
                                                                         int height) const {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // A model made for another picture size is scaled to the picture's, as the tracker does.
    Intrinsics intrinsics = intrinsics_.forPictureSize(width, height);
    if (!intrinsics.valid())
        intrinsics =
            options_.tracker.intrinsics.valid()
                ? options_.tracker.intrinsics.forPictureSize(width, height)
                : Intrinsics::fromFieldOfView(width, height, options_.tracker.fieldOfViewDegrees);
    return engine::CameraIntrinsics{{static_cast<float>(width), static_cast<float>(height)},
                                    static_cast<float>(intrinsics.fx),
                                    static_cast<float>(intrinsics.fy),
                                    static_cast<float>(intrinsics.cx),
                                    static_cast<float>(intrinsics.cy)};
}

BackendFrame OpenCvBackend::processFrame(double) {
    BackendFrame out;
    if (!worker_)
        trackNextFrame();
    {
        std::lock_guard lock(trackerMutex_);
        out.picture = std::exchange(picture_, nullptr);
        out.intrinsics = pictureIntrinsics(width_, height_);
        // Followed targets are reported every frame, also when no new picture came: a target
        // missing from the report counts as lost.
        for (const TargetState& state : tracked_) {
            TargetObservation seen;
            seen.name = state.name;
            seen.pose =
                poseFromVision(state.pose.rotation, state.pose.translation, options_.unitsPerMetre);
            seen.status =
                state.missedFrames > 0 ? TrackingStatus::Limited : TrackingStatus::Tracked;
            out.targets.push_back(std::move(seen));
        }
    }
    {
        std::lock_guard lock(cameraMutex_);
        out.cameraLost = std::exchange(cameraLost_, false);
    }
    if (worker_) {
        {
            std::lock_guard lock(worker_->mutex);
            if (!worker_->busy)
                worker_->requested = true;
        }
        worker_->changed.notify_all();
    }
    log_->flush();
    return out;
}

}  // namespace tracker
