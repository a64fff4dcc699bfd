#pragma once

#include "DW/DWManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class DWContronl final : public TopicControl {
  public:
    DWContronl() : TopicControl(areaOf<DWManager>()) {}
};

class DWObj : public TopicObj {
  public:
    DWObj() : TopicObj(areaOf<DWManager>()) {}
};

class DWUIPanel final : public TopicUIPanel {
  public:
    DWUIPanel() : TopicUIPanel(areaOf<DWManager>()) {}
};

class DWImageCheck final : public TopicImageCheck {
  public:
    DWImageCheck() : TopicImageCheck(areaOf<DWManager>()) {}
};

}  // namespace globelens
