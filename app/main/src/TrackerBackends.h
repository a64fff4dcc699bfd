#pragma once

#include <memory>
#include <string>

namespace engine {
class Resources;
}
namespace tracker {
class TrackerBackend;
}

namespace globelens {

// The OpenCV tracker on a webcam (`device`: its number or device path, empty for the first),
// which is asked for continuous autofocus as it opens; the tracker runs on a worker thread.
std::shared_ptr<tracker::TrackerBackend> makeWebcamBackend(const std::string& device);

// The OpenCV tracker on a synthetic camera that shows the packaged target pictures
// (Tracking/Targets/<name>) one after another, each swaying slowly in front of the camera at
// the printed size the packaged dataset gives; for runs without a camera.
std::shared_ptr<tracker::TrackerBackend> makeSyntheticBackend(const engine::Resources& resources);

}  // namespace globelens
