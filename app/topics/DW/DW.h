#pragma once

#include "DW/DWManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class DWContronl final : public TopicControl<DWManager> {
  public:
    DWContronl() : TopicControl({ChooseStyle::InPlace, NoCameraStyle::DropCameraCheck}) {}
};

class DWObj : public TopicObj<DWManager> {};

class DWUIPanel final : public TopicUIPanel<DWManager> {
  public:
    DWUIPanel() : TopicUIPanel({.narration = {5, 1, 2, 3}, .cryButton = true}) {}
};

class DWImageCheck final : public TopicImageCheck<DWManager> {};

}  // namespace globelens
