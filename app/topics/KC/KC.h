#pragma once

#include "KC/KCManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class KCContronl final : public TopicControl {
  public:
    KCContronl() : TopicControl(areaOf<KCManager>()) {}
};

class KCObj : public TopicObj {
  public:
    KCObj() : TopicObj(areaOf<KCManager>()) {}
};

class KCUIPanel final : public TopicUIPanel {
  public:
    KCUIPanel() : TopicUIPanel(areaOf<KCManager>()) {}
};

class KCImageCheck final : public TopicImageCheck {
  public:
    KCImageCheck() : TopicImageCheck(areaOf<KCManager>()) {}
};

}  // namespace globelens
