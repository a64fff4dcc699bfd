#include "common/TopicImageCheck.h"

#include "app/core/BranchIds.h"
#include "engine/Node.h"

namespace globelens {

void TopicImageCheck::OnTrackingFound() {
    engine::Node& holder = node();
    if (holder.childCount() == 0)
        return;
    engine::Node& anchor = holder.child(0);
    anchor.setActive(true);
    EventArgs.Earth = &anchor;
    area_().SendMsg(TopicBranch::CameraCheck, EventArgs);
}

void TopicImageCheck::OnTrackingLost() {
    engine::Node& holder = node();
    if (holder.childCount() == 0)
        return;
    holder.child(0).setActive(false);
    if (engine::Node* globe = area_().member("Earth"))
        globe->setParent(nullptr, true);
}

}  // namespace globelens
