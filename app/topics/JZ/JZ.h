#pragma once

#include "JZ/JZManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class JZControl final : public TopicControl<JZManager> {
  public:
    JZControl() : TopicControl({ChooseStyle::FixedAngle, NoCameraStyle::Full}) {}
};

class JZObj : public TopicObj<JZManager> {};

class JZUIPanel final : public TopicUIPanel<JZManager> {
  public:
    JZUIPanel() : TopicUIPanel(PanelDifferences{}) {}
};

class JZImageCheck final : public TopicImageCheck<JZManager> {};

}  // namespace globelens
