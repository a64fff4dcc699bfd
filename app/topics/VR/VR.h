#pragma once

#include "VR/VRManager.h"
#include "common/TopicFamily.h"

namespace globelens {

class VRControl final : public TopicControl<VRManager> {
  public:
    VRControl() : TopicControl({ChooseStyle::Nothing, NoCameraStyle::Full}) {}
};

class VRUIPanel final : public TopicUIPanel<VRManager> {
  public:
    VRUIPanel() : TopicUIPanel({.narration = {}, .clipButtons = true, .showPage = false}) {}
};

class VRImageCheck final : public TopicImageCheck<VRManager> {};

// A place whose tap opens its panorama link with the system's handler for links.
class VRObj final : public VRBase, public engine::ColliderPointerHandler {
  public:
    EventArgsExample EventArgs;
    std::string url;

    void onPress(const engine::PointerEvent&) override { Press(); }
    void Press();
};

}  // namespace globelens
