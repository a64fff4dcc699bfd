#pragma once

#include "JT/JTManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class JTControl final : public TopicControl<JTManager> {
  public:
    JTControl() : TopicControl({ChooseStyle::Full, NoCameraStyle::Full}) {}
};

class JTObj : public TopicObj<JTManager> {};

class JTUIPanel final : public TopicUIPanel<JTManager> {
  public:
    JTUIPanel() : TopicUIPanel(PanelDifferences{}) {}
};

class JTImageCheck final : public TopicImageCheck<JTManager> {};

}  // namespace globelens
