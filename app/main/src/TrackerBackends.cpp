#include "TrackerBackends.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "app/shell/GameManager.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "tracker/Dataset.h"
#include "tracker/ImageIo.h"
#include "tracker/IntrinsicsFile.h"
#include "tracker/Parallelism.h"
#include "tracker/SyntheticCamera.h"
#include "tracker/WebcamSource.h"
#include "tracker/opencv/OpenCvBackend.h"

namespace globelens {

namespace {

constexpr const char* kPackagedDataset = "Tracking/Quorvane";
constexpr const char* kTargetPictures = "Tracking/Targets/";
// Each target has this many camera frames: shown for all but the last kGapFrames, in which
// the view is empty, as when the globe turns to the next target (a picture swapped for another
// in place is nothing a camera sees).
constexpr std::uint64_t kFramesPerTarget = 150;
constexpr std::uint64_t kGapFrames = 20;
// Held so that a target fills about 40% of the picture's width, as a globe held up to the
// camera does.
constexpr double kDistancePerWidth = 2.2;

constexpr float kDefaultFieldOfView = 60.0f;
// One picture at a time is tracked in one thread: a pool spread over every core costs more in
// its spinning than it saves on pictures this small.
constexpr int kTrackingThreads = 1;
// A webcam's horizontal field of view lies well within these.
constexpr float kMinFieldOfView = 10.0f;
constexpr float kMaxFieldOfView = 150.0f;

std::string degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The stored field of view, the default when none is stored (reading stores nothing).
double fieldOfView(const engine::Preferences& settings, const std::string& key) {
    const auto stored = settings.find(key);
    if (!stored)
        return kDefaultFieldOfView;
    float value = -1.0f;
    if (const auto* f = std::get_if<float>(&*stored))
        value = *f;
    else if (const auto* i = std::get_if<std::int32_t>(&*stored))
        value = static_cast<float>(*i);
    if (!(value >= kMinFieldOfView && value <= kMaxFieldOfView)) {
        engine::Log::error("the setting " + key + " is not a field of view from " +
                           degrees(kMinFieldOfView) + " to " + degrees(kMaxFieldOfView) +
                           " degrees; using " + degrees(kDefaultFieldOfView));
        return kDefaultFieldOfView;
    }
    return value;
}

// Which of the synthetic camera's targets it shows, in turn: those of the globe being looked
// for, as a globe in front of a camera carries one printed set. Read and written on the main
// thread only (the synthetic camera is tracked there).
struct ShownTargets {
    std::vector<std::string> names;
    std::vector<std::size_t> shown;
};

class SyntheticGlobeBackend : public tracker::OpenCvBackend {
  public:
    SyntheticGlobeBackend(std::shared_ptr<tracker::CameraSource> camera,
                          tracker::OpenCvBackendOptions options,
                          std::shared_ptr<ShownTargets> targets)
        : OpenCvBackend(std::move(camera), std::move(options)), targets_(std::move(targets)) {}

    void searchOnly(const std::optional<std::vector<std::string>>& names) override {
        OpenCvBackend::searchOnly(names);
        targets_->shown.clear();
        for (std::size_t k = 0; k < targets_->names.size(); ++k)
            if (!names ||
                std::find(names->begin(), names->end(), targets_->names[k]) != names->end())
                targets_->shown.push_back(k);
    }

  private:
    std::shared_ptr<ShownTargets> targets_;
};

}  // namespace

WebcamModel webcamModel(const std::filesystem::path& file, const engine::Preferences& settings) {
    const SettingKeys keys;
    WebcamModel model;
    model.fieldOfViewDegrees = fieldOfView(settings, keys.CameraFieldOfViewStr);
    std::filesystem::path chosen = file;
    if (chosen.empty())
        chosen = settings.getString(keys.CameraIntrinsicsStr, "");
    if (!chosen.empty()) {
        std::string error;
        if (const auto intrinsics = tracker::loadIntrinsics(chosen, error)) {
            model.intrinsics = *intrinsics;
            engine::Log::info("camera intrinsics from " + chosen.string());
            return model;
        }
        engine::Log::error("camera intrinsics: " + error + "; using the field of view instead");
    }
    engine::Log::info("camera field of view " + degrees(model.fieldOfViewDegrees) +
                      " degrees (no calibration)");
    return model;
}

std::shared_ptr<tracker::TrackerBackend> makeWebcamBackend(const std::string& device,
                                                           const WebcamModel& model) {
    tracker::WebcamOptions webcam;
    if (!device.empty() && device.front() == '/')
        webcam.path = device;
    else if (!device.empty())
        webcam.device = std::stoi(device);
    webcam.continuousAutofocus = true;
    tracker::setParallelThreads(kTrackingThreads);
    webcam.intrinsics = model.intrinsics;
    webcam.fieldOfViewDegrees = model.fieldOfViewDegrees;
    tracker::OpenCvBackendOptions options;
    options.tracker.fieldOfViewDegrees = webcam.fieldOfViewDegrees;
    options.focusModes = {tracker::FocusMode::Normal, tracker::FocusMode::ContinuousAuto};
    // A search over a busy room takes longer than a frame; it must not hold up the engine.
    options.trackOnWorker = true;
    return std::make_shared<tracker::OpenCvBackend>(std::make_shared<tracker::WebcamSource>(webcam),
                                                    options);
}

SyntheticTracking makeSyntheticTracking(const engine::Resources& resources, bool realTime) {
    tracker::setParallelThreads(kTrackingThreads);
    tracker::SyntheticCameraOptions cameraOptions;
    cameraOptions.paced = realTime;
    cameraOptions.intrinsics =
        tracker::Intrinsics::fromFieldOfView(cameraOptions.width, cameraOptions.height, 60.0);
    auto camera = std::make_shared<tracker::SyntheticCamera>(cameraOptions);

    auto targets = std::make_shared<ShownTargets>();
    std::vector<SyntheticView::Shown> named;
    std::optional<tracker::Dataset> dataset;
    if (const auto xml = resources.resolve(kPackagedDataset, engine::ResourceKind::Text))
        dataset = tracker::Dataset::load(*xml);
    if (!dataset) {
        engine::Log::warning(std::string("synthetic camera: no packaged dataset ") +
                             kPackagedDataset + ", it shows no targets");
    } else {
        std::vector<std::pair<tracker::Image, double>> shown;
        for (const tracker::TargetData& target : dataset->targets()) {
            const auto file =
                resources.resolve(kTargetPictures + target.name, engine::ResourceKind::Picture);
            if (auto picture = file ? tracker::loadImage(*file) : std::nullopt) {
                named.push_back({target.name, target.widthMetres,
                                 target.widthMetres * picture->height() / picture->width()});
                shown.emplace_back(std::move(*picture), target.widthMetres);
                targets->names.push_back(target.name);
                targets->shown.push_back(targets->shown.size());
            } else
                engine::Log::warning("synthetic camera: no picture for target " + target.name);
        }
        for (std::size_t k = 0; k < shown.size(); ++k) {
            camera->addTarget(
                std::move(shown[k].first), shown[k].second,
                [k, targets, distance = shown[k].second * kDistancePerWidth](
                    std::uint64_t frame) -> std::optional<tracker::Pose> {
                    const auto& turn = targets->shown;
                    if (turn.empty() || turn[(frame / kFramesPerTarget) % turn.size()] != k ||
                        frame % kFramesPerTarget >= kFramesPerTarget - kGapFrames)
                        return std::nullopt;
                    const double t = static_cast<double>(frame % kFramesPerTarget) /
                                     (kFramesPerTarget - kGapFrames);
                    const double sway = std::sin(2.0 * std::numbers::pi * t);
                    return tracker::Pose::fromEulerDegrees(10.0 * sway, 20.0 * sway, 0.0,
                                                           {0.1 * distance * sway, 0.0, distance});
                });
        }
    }
    tracker::OpenCvBackendOptions options;
    options.tracker.fieldOfViewDegrees = 60.0;
    auto view =
        std::make_shared<SyntheticView>(camera,
                                        engine::Vec2{static_cast<float>(cameraOptions.width),
                                                     static_cast<float>(cameraOptions.height)},
                                        std::move(named));
    return {std::make_shared<SyntheticGlobeBackend>(std::move(camera), options, targets),
            std::move(view)};
}

}  // namespace globelens
