#pragma once

#include "JZ/JZManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class JZControl final : public TopicControl {
  public:
    JZControl() : TopicControl(areaOf<JZManager>()) {}
};

class JZObj : public TopicObj {
  public:
    JZObj() : TopicObj(areaOf<JZManager>()) {}
};

class JZUIPanel final : public TopicUIPanel {
  public:
    JZUIPanel() : TopicUIPanel(areaOf<JZManager>()) {}
};

class JZImageCheck final : public TopicImageCheck {
  public:
    JZImageCheck() : TopicImageCheck(areaOf<JZManager>()) {}
};

}  // namespace globelens
