#pragma once

#include "SC/SCManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class SCControl final : public TopicControl {
  public:
    SCControl() : TopicControl(areaOf<SCManager>()) {}
};

class SCObj : public TopicObj {
  public:
    SCObj() : TopicObj(areaOf<SCManager>()) {}
};

class SCUIPanel final : public TopicUIPanel {
  public:
    SCUIPanel() : TopicUIPanel(areaOf<SCManager>()) {}
};

class SCImageCheck final : public TopicImageCheck {
  public:
    SCImageCheck() : TopicImageCheck(areaOf<SCManager>()) {}
};

}  // namespace globelens
