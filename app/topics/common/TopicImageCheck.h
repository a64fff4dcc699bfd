#pragma once

#include "app/ar/ImageCheck.h"
#include "app/core/EventArgs.h"
#include "common/TopicManager.h"

namespace globelens {

// A topic's target check on a content holder: a found globe target shows the holder's anchor
// and tells the topic where it is; a lost one hides the anchor and leaves the topic globe where
// it was last placed.
class TopicImageCheck : public ImageCheck {
  public:
    EventArgsEarth EventArgs;

    explicit TopicImageCheck(TopicArea area) : area_(area) {}

    void OnTrackingFound() override;
    void OnTrackingLost() override;

  private:
    TopicArea area_;
};

}  // namespace globelens
