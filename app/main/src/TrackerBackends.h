#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "SyntheticView.h"
#include "tracker/Intrinsics.h"

namespace engine {
class Preferences;
class Resources;
}  // namespace engine
namespace tracker {
class TrackerBackend;
}

namespace globelens {

// What the webcam's pictures are taken as: its calibration, or a pinhole of a field of view.
struct WebcamModel {
    // Valid when calibrated, for the picture size of the calibration.
    tracker::Intrinsics intrinsics;
    double fieldOfViewDegrees = 60.0;
};

// The webcam's model from the intrinsics file `file` (the command line's), else the one the
// setting CameraIntrinsics names, else the setting CameraFieldOfView (horizontal degrees, 60
// when not stored). The log says which; a file that cannot be used is logged as an error and
// the field of view used instead.
WebcamModel webcamModel(const std::filesystem::path& file, const engine::Preferences& settings);

// The OpenCV tracker on a webcam (`device`: its number or device path, empty for the first),
// which is asked for continuous autofocus as it opens; the tracker runs on a worker thread.
std::shared_ptr<tracker::TrackerBackend> makeWebcamBackend(const std::string& device,
                                                           const WebcamModel& model = {});

// The OpenCV tracker on a synthetic camera that shows the packaged target pictures
// (Tracking/Targets/<name>) one after another, each swaying slowly in front of the camera at
// the printed size the packaged dataset gives; for runs without a camera. It shows only the
// targets the AR engine searches for, as the chosen globe carries only its own. With it, what
// the camera shows, for checks of the screen. In real time (windowed runs) the camera delivers
// 30 pictures a second of the wall clock, as a webcam does; otherwise one every frame.
struct SyntheticTracking {
    std::shared_ptr<tracker::TrackerBackend> backend;
    std::shared_ptr<SyntheticView> view;
};
SyntheticTracking makeSyntheticTracking(const engine::Resources& resources, bool realTime);

}  // namespace globelens
