#pragma once

#include "JQ/JQManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class JQControl final : public TopicControl {
  public:
    JQControl() : TopicControl(areaOf<JQManager>()) {}
};

class JQObj : public TopicObj {
  public:
    JQObj() : TopicObj(areaOf<JQManager>()) {}
};

class JQUIPanel final : public TopicUIPanel {
  public:
    JQUIPanel() : TopicUIPanel(areaOf<JQManager>()) {}
};

class JQImageCheck final : public TopicImageCheck {
  public:
    JQImageCheck() : TopicImageCheck(areaOf<JQManager>()) {}
};

}  // namespace globelens
