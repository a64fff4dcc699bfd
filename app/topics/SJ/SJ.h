#pragma once

#include "SJ/SJManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class SJControl final : public TopicControl<SJManager> {
  public:
    SJControl() : TopicControl({ChooseStyle::FixedAngle, NoCameraStyle::Full}) {}
};

class SJObj : public TopicObj<SJManager> {};

class SJUIPanel final : public TopicUIPanel<SJManager> {
  public:
    SJUIPanel() : TopicUIPanel({.clipButtons = false, .picturePage = true}) {}
};

class SJImageCheck final : public TopicImageCheck<SJManager> {};

// A country label that shows only while it faces the camera.
class SJObjCheck final : public FacingCheck<SJObj> {};

}  // namespace globelens
