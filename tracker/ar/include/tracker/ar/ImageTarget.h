#pragma once

#include <string>

#include "engine/Component.h"
#include "tracker/ar/TrackedPose.h"
#include "tracker/ar/TrackingStatus.h"

namespace tracker {

struct TargetObservation;

// Stands for one trackable of the active datasets, by its trackable name. While the target is
// found its node follows it (world pose = the AR camera node's pose, without scale, times the
// tracked pose); the TrackableEventHandler components of the node hear when it is found and
// lost. A target switched off while found forgets it without a lost event (its handlers are
// off with it).
class ImageTarget : public engine::Component {
  public:
    ImageTarget() = default;
    explicit ImageTarget(std::string trackableName) : name_(std::move(trackableName)) {}

    const std::string& trackableName() const { return name_; }
    void setTrackableName(std::string name) { name_ = std::move(name); }

    TrackingStatus status() const { return status_; }
    bool isFound() const { return tracker::isFound(status_); }
    // The pose relative to the AR camera at the last frame it was seen.
    const TrackedPose& pose() const { return pose_; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class ArEngine;
    // Takes this frame's observation (null: not seen).
    void update(const TargetObservation* seen, const engine::Node* cameraNode);

    std::string name_;
    TrackingStatus status_ = TrackingStatus::NotTracked;
    TrackedPose pose_;
};

}  // namespace tracker
