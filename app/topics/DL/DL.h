#pragma once

#include "DL/DLManager.h"
#include "common/TopicFamily.h"
#include "engine/Subscription.h"

namespace tracker {
class ArDataset;
class ObjectTracker;
}  // namespace tracker

namespace globelens {

class DLControl final : public TopicControl {
  public:
    DLControl() : TopicControl(areaOf<DLManager>()) {}

    // A second way to load the stored dataset, for scene data that binds DeviceInit to an event.
    tracker::ObjectTracker* tracker = nullptr;
    tracker::ArDataset* mDataset = nullptr;
    // Switches the AR camera on and loads the dataset once the AR engine has started.
    void DeviceInit();
    void InitAR();

  private:
    engine::Subscription started_;
};

class DLObj : public TopicObj {
  public:
    DLObj() : TopicObj(areaOf<DLManager>()) {}
};

class DLUIPanel final : public TopicUIPanel {
  public:
    DLUIPanel() : TopicUIPanel(areaOf<DLManager>()) {}
};

class DLImageCheck final : public TopicImageCheck {
  public:
    DLImageCheck() : TopicImageCheck(areaOf<DLManager>()) {}
};

}  // namespace globelens
