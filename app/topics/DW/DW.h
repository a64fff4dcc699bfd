#pragma once

#include "DW/DWManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class DWContronl final : public TopicControl {
  public:
    DWContronl()
        : TopicControl(&areaOf<DWManager>, {ChooseStyle::InPlace, NoCameraStyle::DropCameraCheck}) {
    }
};

class DWObj : public TopicObj {
  public:
    DWObj() : TopicObj(&areaOf<DWManager>) {}
};

class DWUIPanel final : public TopicUIPanel {
  public:
    DWUIPanel()
        : TopicUIPanel(&areaOf<DWManager>, {.narration = {5, 1, 2, 3}, .cryButton = true}) {}
};

class DWImageCheck final : public TopicImageCheck {
  public:
    DWImageCheck() : TopicImageCheck(&areaOf<DWManager>) {}
};

}  // namespace globelens
