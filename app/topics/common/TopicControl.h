#pragma once

#include <string>
#include <vector>

#include "app/core/EventArgs.h"
#include "common/FamilyStyle.h"
#include "common/TopicManager.h"
#include "engine/Subscription.h"

namespace globelens {

// A topic scene's controller: the waiting, camera, no-camera, show and photo presentations of
// the topic globe and its objects. It is made for one topic, whose differences the list of
// topics gives.
class TopicControl : public TopicMember {
  public:
    using CameraType = TopicManagerBase::CameraType;

    EventArgsExample EventArgs;
    // Material names of the globe's mesh in camera and in no-camera mode.
    std::string Mask = "Mask";
    std::string Earth = "Earth";

    explicit TopicControl(TopicArea area);
    // For a topic outside the ordinary family, which states its differences itself.
    TopicControl(TopicArea area, ControlDifferences differences);

    void LoadGame();
    void LoadUI(Notice&) {}
    void UnLoad(Notice&);
    void CameraCheck(Notice& notice);
    void NoCameraCheck(Notice&);
    void Choose(Notice& notice);
    void ChooseExit(Notice&);
    void Photo(Notice&);
    void PhotoExit(Notice&);

  protected:
    void onStart() override { LoadGame(); }

  private:
    engine::Node* member(const char* suffix) const { return area().member(suffix); }
    void registerAll();
    void connectCameraCheck();
    void dropCameraCheck();
    void placeCameraAtOrigin();

    ControlDifferences differences_;
    // The handlers registered at start, which UnLoad (or the end of this component) removes;
    // CameraCheck's apart, as the photo view and no-camera mode remove and add it again.
    std::vector<engine::Subscription> handlers_;
    std::vector<engine::Subscription> cameraChecks_;
};

}  // namespace globelens
