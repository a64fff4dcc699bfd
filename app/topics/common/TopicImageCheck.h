#pragma once

#include "app/ar/ImageCheck.h"
#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "engine/Node.h"

namespace globelens {

// A topic's target check on a content holder: a found globe target shows the holder's anchor
// and tells the topic where it is; a lost one hides the anchor and leaves the topic globe where
// it was last placed.
template <typename M>
class TopicImageCheck : public ImageCheck {
  public:
    EventArgsEarth EventArgs;

    void OnTrackingFound() override {
        engine::Node& holder = node();
        if (holder.childCount() == 0)
            return;
        engine::Node& anchor = holder.child(0);
        anchor.setActive(true);
        EventArgs.Earth = &anchor;
        M::GetInstance().SendMsg(TopicBranch::CameraCheck, EventArgs);
    }

    void OnTrackingLost() override {
        engine::Node& holder = node();
        if (holder.childCount() == 0)
            return;
        holder.child(0).setActive(false);
        if (engine::Node* globe = M::GetInstance().member("Earth"))
            globe->setParent(nullptr, true);
    }
};

}  // namespace globelens
