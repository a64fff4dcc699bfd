#pragma once

#include "engine/Component.h"

namespace globelens {

// The target check on a content holder: what happens when its image target is found or lost.
class ImageCheck : public engine::Component {
  public:
    virtual void OnTrackingFound() {}
    virtual void OnTrackingLost() {}
};

}  // namespace globelens
