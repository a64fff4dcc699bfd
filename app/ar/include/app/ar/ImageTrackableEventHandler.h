#pragma once

#include "tracker/ar/TrackableEventHandler.h"

namespace globelens {

// Passes an image target's found and lost events to the target check on the target's first
// child. The AR engine's own reaction (switching the content's renderers) is not wanted.
class ImageTrackableEventHandler : public tracker::TrackableEventHandler {
  public:
    void onTrackingFound() override;
    void onTrackingLost() override;
};

}  // namespace globelens
