#pragma once

#include "engine/render/CameraBackdrop.h"

namespace globelens {

// Shows the AR camera's newest picture behind the 3D view while the AR camera on this node
// runs; the plain backdrop otherwise.
class CameraPictureBackdrop : public engine::CameraBackdrop {
  protected:
    void onEnable() override;
};

}  // namespace globelens
