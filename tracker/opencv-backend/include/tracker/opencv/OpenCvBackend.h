#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tracker/CameraSource.h"
#include "tracker/ImageTracker.h"
#include "tracker/Intrinsics.h"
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
    // Takes the camera's frames and runs the tracker on a thread of its own, one frame per
    // engine frame, so that a slow search never holds up the engine: each engine frame gets the
    // results of the frame asked for at the one before. Without it both run inside
    // processFrame.
    bool trackOnWorker = false;
};

// Tracks with the image tracker library on a camera source: a webcam, a recording or the
// synthetic camera. Each engine frame takes the source's next frame, runs the tracker on it and
// reports the targets it follows, their poses in engine axes, the picture and the camera's
// intrinsics.
// The library's log lines, from whatever thread, reach the engine log on the main thread.
class OpenCvBackend : public TrackerBackend {
  public:
    explicit OpenCvBackend(std::shared_ptr<CameraSource> camera, OpenCvBackendOptions options = {});
    ~OpenCvBackend() override;
    OpenCvBackend(const OpenCvBackend&) = delete;
    OpenCvBackend& operator=(const OpenCvBackend&) = delete;

    CameraSource& camera() { return *camera_; }
    FocusMode focusMode() const { return focusMode_; }
    bool trackingRunning();
    // With a worker: blocks until it has finished the frame asked for (tests and benchmarks).
    void waitForWorker();

    bool initialise() override;
    std::optional<BackendDataset> loadDataset(const std::string& xmlPath) override;
    // The library forgets an unloaded dataset: its targets are lost and its memory freed.
    void unloadDataset(int id) override;
    bool activateDataset(int id) override;
    void deactivateDataset(int id) override;
    void searchOnly(const std::optional<std::vector<std::string>>& names) override;
    void startTracking() override;
    void stopTracking() override;
    bool startCamera() override;
    void stopCamera() override;
    bool setFocusMode(FocusMode mode) override;
    BackendFrame processFrame(double gameTime) override;

  private:
    struct Worker;
    struct LogQueue;

    // Takes the next camera frame and tracks it; the results replace the last ones.
    void trackNextFrame();
    // The followed targets changed outside a frame (stopped, deactivated): report that.
    void refreshTracked();
    // What the tracker takes the camera to be, for pictures of this size.
    std::optional<engine::CameraIntrinsics> pictureIntrinsics(int width, int height) const;

    std::shared_ptr<CameraSource> camera_;
    OpenCvBackendOptions options_;
    std::shared_ptr<LogQueue> log_;
    std::map<int, DatasetId> datasets_;  // main thread only
    int nextId_ = 1;
    FocusMode focusMode_ = FocusMode::Normal;

    // Held by whoever uses the camera source.
    std::mutex cameraMutex_;
    bool cameraRunning_ = false;
    // Set when the camera stopped on its own; told in the next frame's report.
    bool cameraLost_ = false;

    // Held by whoever uses the tracker, the results or the camera model.
    std::mutex trackerMutex_;
    ImageTracker tracker_;
    // The running camera's model, read when it started.
    Intrinsics intrinsics_;
    std::shared_ptr<const CameraPicture> picture_;  // new since the last hand-over
    std::vector<TargetState> tracked_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t pictures_ = 0;

    std::unique_ptr<Worker> worker_;
};

}  // namespace tracker
