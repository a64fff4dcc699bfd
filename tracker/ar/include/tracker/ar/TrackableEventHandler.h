#pragma once

#include "engine/Component.h"

namespace tracker {

class ImageTarget;

// Hears when the ImageTarget on its node is found and lost; apps derive from it. The default
// reaction switches on (found) or off (lost) every MeshRenderer and Collider below the target,
// inactive nodes included; a subclass that overrides a notification does without it unless it
// calls this base. Only handlers enabled on active nodes are called.
class TrackableEventHandler : public engine::Component {
  public:
    ImageTarget* imageTarget() const;

    virtual void onTrackingFound();
    virtual void onTrackingLost();

  protected:
    // Switches the renderers and colliders of the target's descendants.
    void setContentEnabled(bool enabled);
};

}  // namespace tracker
