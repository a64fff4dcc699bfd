#include "Scenes.h"

#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "tracker/ImageIo.h"

namespace scenes {

const tracker::Dataset& quorvane() {
    static const tracker::Dataset dataset = [] {
        auto d = tracker::Dataset::load(GLOBELENS_ASSETS_DIR "/Tracking/Quorvane.xml");
        if (!d) {
            throw std::runtime_error("the committed Quorvane dataset does not load");
        }
        return *d;
    }();
    return dataset;
}

const tracker::Image& targetPicture(int number) {
    static std::map<int, tracker::Image> cache;
    auto it = cache.find(number);
    if (it == cache.end()) {
        auto picture = tracker::loadImage(std::string(GLOBELENS_ASSETS_DIR "/Tracking/Targets/") +
                                          std::to_string(number) + ".jpg");
        if (!picture) {
            throw std::runtime_error("target picture missing");
        }
        it = cache.emplace(number, std::move(*picture)).first;
    }
    return it->second;
}

tracker::Pose viewPose(double coverage, double tilt, double direction, double roll, double dx,
                       double dy) {
    const double f = 320.0 / std::tan(std::numbers::pi / 6.0);
    const double k = std::numbers::pi / 180.0;
    // Projected area ~ (w f / d)(h f / d) cos(tilt).
    const double distance = std::sqrt(kTargetWidth * kTargetHeight * f * f * std::cos(tilt * k) /
                                      (coverage * 640.0 * 480.0));
    const tracker::Pose tilted = tracker::Pose::fromAxisAngle(
        {std::cos(direction * k), std::sin(direction * k), 0.0}, tilt * k, {0, 0, 0});
    tracker::Pose pose = tracker::Pose::fromAxisAngle({0, 0, 1}, roll * k, {0, 0, 0}) * tilted;
    pose.translation = {dx * distance, dy * distance, distance};
    return pose;
}

std::unique_ptr<tracker::SyntheticCamera> clutteredCamera(int kind, std::uint64_t seed) {
    auto camera = std::make_unique<tracker::SyntheticCamera>();
    camera->setBackground(
        tracker::drawClutter(static_cast<tracker::ClutterKind>(kind % 3), seed, 640, 480));
    return camera;
}

PoseError poseError(const tracker::Pose& measured, const tracker::Pose& truth) {
    return {tracker::translationDistance(measured, truth) / truth.translation[2],
            tracker::rotationDifferenceDegrees(measured, truth)};
}

}  // namespace scenes
