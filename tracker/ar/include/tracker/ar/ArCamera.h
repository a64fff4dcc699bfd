#pragma once

#include <memory>

#include "engine/Component.h"
#include "tracker/ar/CameraPicture.h"

namespace tracker {

// The AR camera. Switching the component on starts the device camera and tracking, switching
// it off stops them; while it is off the tracker reports nothing. Tracked targets are placed
// relative to this node, and an engine::Camera on the same node sees through the device
// camera's intrinsics while it runs and the back end knows them. Needs the ArEngine system.
class ArCamera : public engine::Component {
  public:
    // The newest camera picture while the camera runs; null otherwise.
    std::shared_ptr<const CameraPicture> latestPicture() const;
    // The device camera runs for this component.
    bool isRunning() const;

  protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace tracker
