#include "tracker/ar/TrackableEventHandler.h"

#include "engine/Node.h"
#include "engine/scene3d/Collider.h"
#include "engine/scene3d/MeshRenderer.h"
#include "tracker/ar/ImageTarget.h"

namespace tracker {

ImageTarget* TrackableEventHandler::imageTarget() const {
    return getComponent<ImageTarget>();
}

void TrackableEventHandler::onTrackingFound() {
    setContentEnabled(true);
}

void TrackableEventHandler::onTrackingLost() {
    setContentEnabled(false);
}

void TrackableEventHandler::setContentEnabled(bool enabled) {
    // The target's own node is left alone: its stand-in picture stays as TurnOffRendering set it.
    for (engine::Node* child : node().children()) {
        for (auto* r : child->getComponentsInChildren<engine::MeshRenderer>(true))
            r->setEnabled(enabled);
        for (auto* c : child->getComponentsInChildren<engine::Collider>(true))
            c->setEnabled(enabled);
    }
}

}  // namespace tracker
