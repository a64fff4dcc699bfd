#include "tracker/ar/ImageTarget.h"

#include <vector>

#include "LiveList.h"
#include "engine/Engine.h"
#include "engine/Lifeline.h"
#include "engine/Node.h"
#include "tracker/ar/TargetObservation.h"
#include "tracker/ar/TrackableEventHandler.h"

namespace tracker {

void ImageTarget::onEnable() {
    detail::LiveList<ImageTarget>::add(this);
}

void ImageTarget::onDisable() {
    detail::LiveList<ImageTarget>::remove(this);
    status_ = TrackingStatus::NotTracked;
}

void ImageTarget::update(const TargetObservation* seen, const engine::Node* cameraNode) {
    const bool wasFound = isFound();
    if (seen) {
        status_ = seen->status;
        pose_ = seen->pose;
        engine::Transform& t = node().transform();
        if (cameraNode) {
            const engine::Transform& c = cameraNode->transform();
            const engine::Quat cameraRotation = c.rotation();
            t.setPosition(c.position() + cameraRotation * pose_.position);
            t.setRotation(cameraRotation * pose_.rotation);
        } else {
            t.setPosition(pose_.position);
            t.setRotation(pose_.rotation);
        }
    } else {
        status_ = TrackingStatus::NotTracked;
    }
    if (wasFound == isFound())
        return;
    const bool found = isFound();
    std::vector<engine::WeakRef<TrackableEventHandler>> handlers;
    for (auto* h : node().getComponents<TrackableEventHandler>())
        handlers.emplace_back(h);
    for (auto& ref : handlers) {
        TrackableEventHandler* h = ref.get();
        if (!h || !h->isActiveAndEnabled())
            continue;
        if (found)
            engine().guarded(*h, "onTrackingFound", [h] { h->onTrackingFound(); });
        else
            engine().guarded(*h, "onTrackingLost", [h] { h->onTrackingLost(); });
    }
}

}  // namespace tracker
