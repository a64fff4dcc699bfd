#pragma once

#include "DL/DLManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class DLControl final : public TopicControl<DLManager> {
  public:
    DLControl() : TopicControl({ChooseStyle::Full, NoCameraStyle::Full}) {}
};

class DLObj : public TopicObj<DLManager> {};

class DLUIPanel final : public TopicUIPanel<DLManager> {
  public:
    DLUIPanel() : TopicUIPanel(PanelDifferences{}) {}
};

class DLImageCheck final : public TopicImageCheck<DLManager> {};

}  // namespace globelens
