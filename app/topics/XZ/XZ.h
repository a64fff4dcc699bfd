#pragma once

#include "XZ/XZManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class XZControl final : public TopicControl<XZManager> {
  public:
    XZControl() : TopicControl({ChooseStyle::FixedAngle, NoCameraStyle::Full}) {}
};

class XZObj : public TopicObj<XZManager> {};

class XZUIPanel final : public TopicUIPanel<XZManager> {
  public:
    XZUIPanel() : TopicUIPanel(PanelDifferences{}) {}
};

class XZImageCheck final : public TopicImageCheck<XZManager> {};

}  // namespace globelens
