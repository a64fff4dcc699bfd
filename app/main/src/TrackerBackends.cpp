#include "TrackerBackends.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "tracker/Dataset.h"
#include "tracker/ImageIo.h"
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

}  // namespace

std::shared_ptr<tracker::TrackerBackend> makeWebcamBackend(const std::string& device) {
    tracker::WebcamOptions webcam;
    if (!device.empty() && device.front() == '/')
        webcam.path = device;
    else if (!device.empty())
        webcam.device = std::stoi(device);
    webcam.continuousAutofocus = true;
    tracker::OpenCvBackendOptions options;
    options.tracker.fieldOfViewDegrees = webcam.fieldOfViewDegrees;
    options.focusModes = {tracker::FocusMode::Normal, tracker::FocusMode::ContinuousAuto};
    // A search over a busy room takes longer than a frame; it must not hold up the engine.
    options.trackOnWorker = true;
    return std::make_shared<tracker::OpenCvBackend>(std::make_shared<tracker::WebcamSource>(webcam),
                                                    options);
}

std::shared_ptr<tracker::TrackerBackend> makeSyntheticBackend(const engine::Resources& resources) {
    tracker::SyntheticCameraOptions cameraOptions;
    cameraOptions.intrinsics =
        tracker::Intrinsics::fromFieldOfView(cameraOptions.width, cameraOptions.height, 60.0);
    auto camera = std::make_shared<tracker::SyntheticCamera>(cameraOptions);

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
            if (auto picture = file ? tracker::loadImage(*file) : std::nullopt)
                shown.emplace_back(std::move(*picture), target.widthMetres);
            else
                engine::Log::warning("synthetic camera: no picture for target " + target.name);
        }
        const auto count = static_cast<std::uint64_t>(shown.size());
        for (std::uint64_t k = 0; k < count; ++k) {
            camera->addTarget(std::move(shown[k].first), shown[k].second,
                              [k, count, distance = shown[k].second * kDistancePerWidth](
                                  std::uint64_t frame) -> std::optional<tracker::Pose> {
                                  if ((frame / kFramesPerTarget) % count != k ||
                                      frame % kFramesPerTarget >= kFramesPerTarget - kGapFrames)
                                      return std::nullopt;
                                  const double t = static_cast<double>(frame % kFramesPerTarget) /
                                                   (kFramesPerTarget - kGapFrames);
                                  const double sway = std::sin(2.0 * std::numbers::pi * t);
                                  return tracker::Pose::fromEulerDegrees(
                                      10.0 * sway, 20.0 * sway, 0.0,
                                      {0.1 * distance * sway, 0.0, distance});
                              });
        }
    }
    tracker::OpenCvBackendOptions options;
    options.tracker.fieldOfViewDegrees = 60.0;
    return std::make_shared<tracker::OpenCvBackend>(std::move(camera), options);
}

}  // namespace globelens
