#pragma once

#include "JT/JTManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class JTControl final : public TopicControl {
  public:
    JTControl() : TopicControl(areaOf<JTManager>()) {}
};

class JTObj : public TopicObj {
  public:
    JTObj() : TopicObj(areaOf<JTManager>()) {}
};

class JTUIPanel final : public TopicUIPanel {
  public:
    JTUIPanel() : TopicUIPanel(areaOf<JTManager>()) {}

    // Shows the shutter "JTPhoto".
    static void NewMethod();

  protected:
    void showShutterForShare1() override { NewMethod(); }
};

class JTImageCheck final : public TopicImageCheck {
  public:
    JTImageCheck() : TopicImageCheck(areaOf<JTManager>()) {}
};

}  // namespace globelens
