#pragma once

#include "XZ/XZManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class XZControl final : public TopicControl {
  public:
    XZControl() : TopicControl(areaOf<XZManager>()) {}
};

class XZObj : public TopicObj {
  public:
    XZObj() : TopicObj(areaOf<XZManager>()) {}
};

class XZUIPanel final : public TopicUIPanel {
  public:
    XZUIPanel() : TopicUIPanel(areaOf<XZManager>()) {}
};

class XZImageCheck final : public TopicImageCheck {
  public:
    XZImageCheck() : TopicImageCheck(areaOf<XZManager>()) {}
};

}  // namespace globelens
