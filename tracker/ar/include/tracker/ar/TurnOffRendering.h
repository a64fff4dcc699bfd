#pragma once

#include "engine/Component.h"

namespace tracker {

// Put on an image target whose node draws a stand-in picture of the target (for editing scene
// data): at run time it switches off the MeshRenderer components of its own node.
class TurnOffRendering : public engine::Component {
  protected:
    void onEnable() override;
};

}  // namespace tracker
