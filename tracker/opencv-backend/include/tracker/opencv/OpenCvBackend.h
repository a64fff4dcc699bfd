#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tracker/CameraSource.h"
#include "tracker/ImageTracker.h"
#include "tracker/TrackerConfig.h"
#include "tracker/ar/TrackerBackend.h"

namespace tracker {

struct OpenCvBackendOptions {
    TrackerConfig tracker;
    // Scene units per metre of the tracked poses.
    float unitsPerMetre = 1.0f;
    // The focus modes the camera offers. The library's camera sources take their focus when
    // they open (a webcam asks its driver for continuous autofocus then), so a request only
    // succeeds for a mode the camera was opened with.
    std::vector<FocusMode> focusModes{FocusMode::Normal};
};

// Tracks with the image tracker library on a camera source: a webcam, a recording or the
// synthetic camera. Each engine frame takes the source's next frame, runs the tracker on it and
// reports the targets it follows, their poses in engine axes, the picture and the field of view.
class OpenCvBackend : public TrackerBackend {
  public:
    explicit OpenCvBackend(std::shared_ptr<CameraSource> camera, OpenCvBackendOptions options = {});
    ~OpenCvBackend() override;
    OpenCvBackend(const OpenCvBackend&) = delete;
    OpenCvBackend& operator=(const OpenCvBackend&) = delete;

    ImageTracker& imageTracker() { return tracker_; }
    CameraSource& camera() { return *camera_; }
    FocusMode focusMode() const { return focusMode_; }

    // Routes the library's log lines to the engine log.
    bool initialise() override;
    std::optional<BackendDataset> loadDataset(const std::string& xmlPath) override;
    // The library keeps what it loaded; an unloaded dataset is switched off and forgotten.
    void unloadDataset(int id) override;
    bool activateDataset(int id) override;
    void deactivateDataset(int id) override;
    void startTracking() override;
    void stopTracking() override;
    bool startCamera() override;
    void stopCamera() override;
    bool setFocusMode(FocusMode mode) override;
    BackendFrame processFrame(double gameTime) override;

  private:
    std::optional<float> verticalFieldOfView(int width, int height) const;

    std::shared_ptr<CameraSource> camera_;
    OpenCvBackendOptions options_;
    ImageTracker tracker_;
    std::map<int, DatasetId> datasets_;
    int nextId_ = 1;
    bool cameraRunning_ = false;
    bool routesLog_ = false;
    FocusMode focusMode_ = FocusMode::Normal;
    std::uint64_t pictures_ = 0;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace tracker
