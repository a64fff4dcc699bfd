#pragma once

#include "VR/VRManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class VRControl final : public TopicControl {
  public:
    VRControl() : TopicControl(areaOf<VRManager>()) {}
};

// Its photo page is never opened: nothing on it takes or shares a picture.
class VRUIPanel final : public TopicUIPanel {
  public:
    VRUIPanel() : TopicUIPanel(areaOf<VRManager>()) {}

  protected:
    bool takesPhotos() const override { return false; }
};

class VRImageCheck final : public TopicImageCheck {
  public:
    VRImageCheck() : TopicImageCheck(areaOf<VRManager>()) {}
};

// A place whose tap opens its panorama link with the system's handler for links.
class VRObj final : public VRBase, public engine::ColliderPointerHandler {
  public:
    EventArgsExample EventArgs;
    std::string url;

    void onPress(const engine::PointerEvent&) override { Press(); }
    void Press();
};

}  // namespace globelens
