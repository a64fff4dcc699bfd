#pragma once

#include "SJ/SJManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class SJControl final : public TopicControl {
  public:
    SJControl() : TopicControl(areaOf<SJManager>()) {}
};

class SJObj : public TopicObj {
  public:
    SJObj() : TopicObj(areaOf<SJManager>()) {}
};

// The show page has no name, narrate or photo buttons; its text page is a picture page that
// shows the country's picture "UI/SJ/<key>" while the narration plays.
class SJUIPanel final : public TopicUIPanel {
  public:
    SJUIPanel() : TopicUIPanel(areaOf<SJManager>()) {}

  protected:
    void resetTextPage() override {}
    void beforeNarration() override;
};

class SJImageCheck final : public TopicImageCheck {
  public:
    SJImageCheck() : TopicImageCheck(areaOf<SJManager>()) {}
};

// A country label that shows only while it faces the camera.
class SJObjCheck final : public FacingCheck<SJObj> {};

}  // namespace globelens
