#pragma once

#include "BK/BKManager.h"
#include "common/TopicImageCheck.h"

namespace globelens {

// The quiz scene's target check ignores a found target while its own object is inactive.
class BKImageCheck final : public TopicImageCheck {
  public:
    BKImageCheck() : TopicImageCheck(areaOf<BKManager>()) {}
    void OnTrackingFound() override {
        if (!node().activeInHierarchy())
            return;
        TopicImageCheck::OnTrackingFound();
    }
};

}  // namespace globelens
