#pragma once

#include <string>

#include "app/core/EventArgs.h"
#include "common/TopicManager.h"

namespace globelens {

// How a topic's controller answers a tapped object.
enum class ChooseStyle {
    Full,        // backdrop, object in front of the camera with its NormalVector angles
    FixedAngle,  // the same, always at (0, 90, 0)
    InPlace,     // the object stays where the data put it, at (0, 90, 0)
    TargetOnly,  // only remembers the choice
    Nothing,     // taps choose nothing
};

// How a topic's controller enters no-camera mode.
enum class NoCameraStyle {
    Full,             // reset the camera, place the globe at the viewing distance
    DropCameraCheck,  // the same, and the globe being found no longer switches to camera mode
    KeepPose,         // place the globe without resetting the camera or the globe's pose
};

struct ControlDifferences {
    ChooseStyle choose = ChooseStyle::Full;
    NoCameraStyle noCamera = NoCameraStyle::Full;
};

// A topic scene's controller: the waiting, camera, no-camera, show and photo presentations of
// the topic globe and its objects. It is made for one topic: its manager and its differences.
class TopicControl : public TopicMember {
  public:
    using CameraType = TopicManagerBase::CameraType;

    EventArgsExample EventArgs;
    // Material names of the globe's mesh in camera and in no-camera mode.
    std::string Mask = "Mask";
    std::string Earth = "Earth";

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
    void registerAll(bool add);
    void placeCameraAtOrigin();

    ControlDifferences differences_;
};

}  // namespace globelens
