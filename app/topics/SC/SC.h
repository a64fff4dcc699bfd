#pragma once

#include "SC/SCManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class SCControl final : public TopicControl<SCManager> {
  public:
    SCControl() : TopicControl({ChooseStyle::FixedAngle, NoCameraStyle::Full}) {}
};

class SCObj : public TopicObj<SCManager> {};

class SCUIPanel final : public TopicUIPanel<SCManager> {
  public:
    SCUIPanel() : TopicUIPanel(PanelDifferences{}) {}
};

class SCImageCheck final : public TopicImageCheck<SCManager> {};

}  // namespace globelens
