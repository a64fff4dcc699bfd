#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene3d/CameraIntrinsics.h"
#include "tracker/ar/CameraPicture.h"
#include "tracker/ar/TargetObservation.h"

namespace tracker {

// What a back end reports for one engine frame.
struct BackendFrame {
    // The newest camera picture, or null when there is none new.
    std::shared_ptr<const CameraPicture> picture;
    // Every target seen now; a target missing here is not seen.
    std::vector<TargetObservation> targets;
    // The camera's model at the size of its pictures, when the back end knows it; the AR
    // camera's node camera sees through it so that content lines up with the picture.
    std::optional<engine::CameraIntrinsics> intrinsics;
    // The camera stopped on its own since the last frame: it was lost (unplugged, taken by
    // another program) or its recording ended.
    bool cameraLost = false;
};

}  // namespace tracker
