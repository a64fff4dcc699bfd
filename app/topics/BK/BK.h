#pragma once

#include "BK/BKManager.h"
#include "BK/BKUIPanel.h"
#include "common/TopicControl.h"
#include "common/TopicImageCheck.h"

namespace globelens {

// The quiz scene's controller: a choice only names the question on show, and no-camera mode
// keeps the camera's and the globe's poses as the scene data set them.
class BKControl final : public TopicControl {
  public:
    BKControl()
        : TopicControl(areaOf<BKManager>(), {ChooseStyle::TargetOnly, NoCameraStyle::KeepPose}) {}
};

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
