#pragma once

#include "JQ/JQManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class JQControl final : public TopicControl<JQManager> {
  public:
    JQControl() : TopicControl({ChooseStyle::Full, NoCameraStyle::Full}) {}
};

class JQObj : public TopicObj<JQManager> {};

class JQUIPanel final : public TopicUIPanel<JQManager> {
  public:
    JQUIPanel() : TopicUIPanel(PanelDifferences{}) {}
};

class JQImageCheck final : public TopicImageCheck<JQManager> {};

}  // namespace globelens
