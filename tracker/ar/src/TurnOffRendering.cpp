#include "tracker/ar/TurnOffRendering.h"

#include "engine/Node.h"
#include "engine/scene3d/MeshRenderer.h"

namespace tracker {

void TurnOffRendering::onEnable() {
    for (auto* r : node().getComponents<engine::MeshRenderer>())
        r->setEnabled(false);
}

}  // namespace tracker
