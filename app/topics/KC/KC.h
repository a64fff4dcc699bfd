#pragma once

#include "KC/KCManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class KCContronl final : public TopicControl<KCManager> {
  public:
    KCContronl() : TopicControl({ChooseStyle::InPlace, NoCameraStyle::DropCameraCheck}) {}
};

class KCObj : public TopicObj<KCManager> {};

class KCUIPanel final : public TopicUIPanel<KCManager> {
  public:
    KCUIPanel() : TopicUIPanel({.narration = {1, 2, 3}, .cryButton = true}) {}
};

class KCImageCheck final : public TopicImageCheck<KCManager> {};

}  // namespace globelens
