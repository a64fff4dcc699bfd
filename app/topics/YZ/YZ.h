#pragma once

#include "YZ/YZManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class YZControl final : public TopicControl<YZManager> {
  public:
    YZControl() : TopicControl({ChooseStyle::FixedAngle, NoCameraStyle::Full}) {}
};

class YZObj : public TopicObj<YZManager> {};

class YZUIPanel final : public TopicUIPanel<YZManager> {
  public:
    YZUIPanel() : TopicUIPanel(PanelDifferences{}) {}
};

class YZImageCheck final : public TopicImageCheck<YZManager> {};

}  // namespace globelens
