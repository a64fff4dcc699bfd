#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/ar/TrackerBackend.h"

namespace tracker {

// A back end without a camera: tests and headless runs say which targets are in view.
//
//   backend->setFound("1", pose);   // target "1" is seen from the next frame on, at that pose
//   backend->setLost("1");          // and no longer
//
// Datasets load from files: the XML file and the DAT file beside it must exist, and the
// trackable names are the `name` attributes of the XML file's <ImageTarget> elements. A path
// can also be scripted to load with given names, or to fail, without any files.
class ScriptedBackend : public TrackerBackend {
  public:
    // Scripting the view.
    void setFound(std::string name, TrackedPose pose = {},
                  TrackingStatus status = TrackingStatus::Tracked);
    void setLost(std::string_view name);
    void setAllLost() { seen_.clear(); }
    bool isFound(std::string_view name) const;

    // Scripting the device.
    void setInitialiseSucceeds(bool ok) { initialiseOk_ = ok; }
    void setCameraAvailable(bool available) { cameraAvailable_ = available; }
    // The running camera stops delivering, as an unplugged one does: the next frame says so.
    void loseCamera() { loseCamera_ = true; }
    // Handed out with every frame (as a new frame index each time).
    void setPicture(std::shared_ptr<CameraPicture> picture) { picture_ = std::move(picture); }
    void setIntrinsics(std::optional<engine::CameraIntrinsics> intrinsics) {
        intrinsics_ = intrinsics;
    }
    void setSupportedFocusModes(std::vector<FocusMode> modes) { focusModes_ = std::move(modes); }

    // Scripting datasets by path.
    void scriptDataset(std::string xmlPath, std::vector<std::string> trackableNames);
    void failDataset(std::string xmlPath);

    // What the AR engine did with it.
    bool initialised() const { return initialised_; }
    bool cameraRunning() const { return cameraRunning_; }
    bool trackingRunning() const { return trackingRunning_; }
    int cameraStarts() const { return cameraStarts_; }
    // The mode of the running camera; Normal after each start.
    FocusMode focusMode() const { return focusMode_; }
    const std::vector<FocusMode>& focusRequests() const { return focusRequests_; }
    std::vector<std::string> activeDatasetPaths() const;
    int framesProcessed() const { return frames_; }
    const std::optional<std::vector<std::string>>& searchedTrackables() const { return searched_; }

    // TrackerBackend.
    bool initialise() override;
    std::optional<BackendDataset> loadDataset(const std::string& xmlPath) override;
    void unloadDataset(int id) override;
    bool activateDataset(int id) override;
    void deactivateDataset(int id) override;
    void searchOnly(const std::optional<std::vector<std::string>>& names) override {
        searched_ = names;
    }
    void startTracking() override { trackingRunning_ = true; }
    void stopTracking() override { trackingRunning_ = false; }
    bool startCamera() override;
    void stopCamera() override;
    bool setFocusMode(FocusMode mode) override;
    BackendFrame processFrame(double gameTime) override;

  private:
    struct Loaded {
        std::string path;
        bool active = false;
    };

    std::vector<TargetObservation> seen_;
    std::map<std::string, std::optional<std::vector<std::string>>, std::less<>> scripted_;
    std::map<int, Loaded> loaded_;
    int nextId_ = 1;
    bool initialiseOk_ = true;
    bool cameraAvailable_ = true;
    bool loseCamera_ = false;
    std::shared_ptr<CameraPicture> picture_;
    std::optional<engine::CameraIntrinsics> intrinsics_;
    std::vector<FocusMode> focusModes_{FocusMode::Normal, FocusMode::ContinuousAuto,
                                       FocusMode::TriggerAuto, FocusMode::Infinity};
    bool initialised_ = false;
    bool cameraRunning_ = false;
    bool trackingRunning_ = false;
    int cameraStarts_ = 0;
    FocusMode focusMode_ = FocusMode::Normal;
    std::vector<FocusMode> focusRequests_;
    int frames_ = 0;
    std::optional<std::vector<std::string>> searched_;
};

}  // namespace tracker
