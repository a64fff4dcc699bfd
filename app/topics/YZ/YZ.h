#pragma once

#include "YZ/YZManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class YZControl final : public TopicControl {
  public:
    YZControl() : TopicControl(areaOf<YZManager>()) {}
};

class YZObj : public TopicObj {
  public:
    YZObj() : TopicObj(areaOf<YZManager>()) {}
};

class YZUIPanel final : public TopicUIPanel {
  public:
    YZUIPanel() : TopicUIPanel(areaOf<YZManager>()) {}
};

class YZImageCheck final : public TopicImageCheck {
  public:
    YZImageCheck() : TopicImageCheck(areaOf<YZManager>()) {}
};

}  // namespace globelens
