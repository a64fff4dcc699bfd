#include "tracker/opencv/OpenCvBackend.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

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

}  // namespace

OpenCvBackend::OpenCvBackend(std::shared_ptr<CameraSource> camera, OpenCvBackendOptions options)
    : camera_(std::move(camera)), options_(std::move(options)), tracker_(options_.tracker) {}

OpenCvBackend::~OpenCvBackend() {
    if (cameraRunning_)
        camera_->stop();
    if (routesLog_)
        setLogCallback({});
}

bool OpenCvBackend::initialise() {
    if (!camera_)
        return false;
    setLogCallback([](LogLevel level, std::string_view text) {
        const std::string line = "tracker: " + std::string(text);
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
    });
    routesLog_ = true;
    return true;
}

std::optional<BackendDataset> OpenCvBackend::loadDataset(const std::string& xmlPath) {
    const auto loaded = tracker_.loadDataset(xmlPath);
    if (!loaded)
        return std::nullopt;
    const int id = nextId_++;
    datasets_[id] = *loaded;
    return BackendDataset{id, tracker_.trackableNames(*loaded)};
}

void OpenCvBackend::unloadDataset(int id) {
    const auto it = datasets_.find(id);
    if (it == datasets_.end())
        return;
    tracker_.deactivateDataset(it->second);
    datasets_.erase(it);
}

bool OpenCvBackend::activateDataset(int id) {
    const auto it = datasets_.find(id);
    return it != datasets_.end() && tracker_.activateDataset(it->second);
}

void OpenCvBackend::deactivateDataset(int id) {
    if (const auto it = datasets_.find(id); it != datasets_.end())
        tracker_.deactivateDataset(it->second);
}

void OpenCvBackend::startTracking() {
    tracker_.start();
}

void OpenCvBackend::stopTracking() {
    tracker_.stop();
}

bool OpenCvBackend::startCamera() {
    if (cameraRunning_)
        return true;
    if (!camera_->start())
        return false;
    if (const Intrinsics intrinsics = camera_->intrinsics(); intrinsics.valid())
        tracker_.setIntrinsics(intrinsics);
    cameraRunning_ = true;
    focusMode_ = FocusMode::Normal;
    return true;
}

void OpenCvBackend::stopCamera() {
    if (!cameraRunning_)
        return;
    camera_->stop();
    cameraRunning_ = false;
    // Whatever was followed is out of sight now; a new start searches afresh.
    if (tracker_.running()) {
        tracker_.stop();
        tracker_.start();
    }
}

bool OpenCvBackend::setFocusMode(FocusMode mode) {
    if (!cameraRunning_ || std::find(options_.focusModes.begin(), options_.focusModes.end(),
                                     mode) == options_.focusModes.end())
        return false;
    focusMode_ = mode;
    return true;
}

std::optional<float> OpenCvBackend::verticalFieldOfView(int width, int height) const {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    Intrinsics intrinsics = camera_->intrinsics();
    if (!intrinsics.valid())
        intrinsics =
            options_.tracker.intrinsics.valid()
                ? options_.tracker.intrinsics
                : Intrinsics::fromFieldOfView(width, height, options_.tracker.fieldOfViewDegrees);
    const double radians = 2.0 * std::atan(0.5 * height / intrinsics.fy);
    return static_cast<float>(radians * 180.0 / std::numbers::pi);
}

BackendFrame OpenCvBackend::processFrame(double) {
    BackendFrame out;
    if (!cameraRunning_)
        return out;
    if (auto frame = camera_->nextFrame()) {
        tracker_.processFrame(*frame);
        lastWidth_ = frame->image.width();
        lastHeight_ = frame->image.height();
        out.picture = pictureOf(frame->image, ++pictures_);
    }
    out.verticalFieldOfView = verticalFieldOfView(lastWidth_, lastHeight_);
    // Followed targets are reported every frame, also when no new picture came: a target
    // missing from the report counts as lost.
    for (const TargetState& state : tracker_.trackedTargets()) {
        TargetObservation seen;
        seen.name = state.name;
        seen.pose =
            poseFromVision(state.pose.rotation, state.pose.translation, options_.unitsPerMetre);
        seen.status = state.missedFrames > 0 ? TrackingStatus::Limited : TrackingStatus::Tracked;
        out.targets.push_back(std::move(seen));
    }
    return out;
}

}  // namespace tracker
