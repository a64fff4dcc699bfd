#pragma once

#include <string>

#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/core/MonoBase.h"
#include "app/shell/GameManager.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Manager.h"
#include "common/NormalVector.h"
#include "common/TopicScene.h"
#include "engine/Node.h"
#include "engine/Preferences.h"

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
// the topic globe and its objects. Each topic states its differences in ControlDifferences.
template <typename M>
class TopicControl : public MemberBase<M> {
  public:
    using CameraType = typename M::CameraType;

    EventArgsExample EventArgs;
    // Material names of the globe's mesh in camera and in no-camera mode.
    std::string Mask = "Mask";
    std::string Earth = "Earth";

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
    explicit TopicControl(ControlDifferences differences = {}) : differences_(differences) {}
    void onStart() override { LoadGame(); }

  private:
    static M& manager() { return M::GetInstance(); }
    static engine::Node* member(const char* suffix) { return manager().member(suffix); }
    void registerAll(bool add);
    void placeCameraAtOrigin();

    ControlDifferences differences_;
};

template <typename M>
void TopicControl<M>::LoadGame() {
    engine::Node& self = this->node();
    topicscene::hideChildren(self);
    const int variant = preferences().getInt("Earth", 0);
    if (variant >= 0 && static_cast<std::size_t>(variant) < self.childCount())
        self.child(static_cast<std::size_t>(variant)).setActive(true);
    if (engine::Node* objs = member("ARObjs"))
        topicscene::hideChildren(*objs);
    topicscene::setActive(member("Earth"), false);
    topicscene::setActive(member("ARPlane"), false);
    registerAll(true);
    EventArgs.notification = std::string(M::Code);
    UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PushUI, EventArgs);
}

template <typename M>
void TopicControl<M>::registerAll(bool add) {
    auto& m = manager();
    const auto each = [&](TopicBranch branch, const NoticeDelegate& d) {
        if (add)
            m.RegistMsg(branch, d);
        else
            m.RemoveMsg(branch, d);
    };
    each(TopicBranch::LoadUI, this->template handler<&TopicControl::LoadUI>());
    each(TopicBranch::UnLoad, this->template handler<&TopicControl::UnLoad>());
    each(TopicBranch::CameraCheck, this->template handler<&TopicControl::CameraCheck>());
    each(TopicBranch::NoCameraCheck, this->template handler<&TopicControl::NoCameraCheck>());
    each(TopicBranch::Choose, this->template handler<&TopicControl::Choose>());
    each(TopicBranch::ChooseExit, this->template handler<&TopicControl::ChooseExit>());
    each(TopicBranch::Photo, this->template handler<&TopicControl::Photo>());
    each(TopicBranch::PhotoExit, this->template handler<&TopicControl::PhotoExit>());
}

template <typename M>
void TopicControl<M>::UnLoad(Notice&) {
    registerAll(false);
    EventArgs.notification = "Choose";
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, EventArgs);
}

template <typename M>
void TopicControl<M>::placeCameraAtOrigin() {
    if (engine::Node* camera = member("ARCamera")) {
        camera->transform().setPosition({0, 0, 0});
        camera->transform().setLocalEulerAngles({0, 0, 0});
    }
}

template <typename M>
void TopicControl<M>::CameraCheck(Notice& notice) {
    manager().type = CameraType::Camera;
    engine::Node* globe = member("Earth");
    auto* found = dynamic_cast<EventArgsEarth*>(notice.EventArgs);
    engine::Node* anchor = found ? found->Earth.get() : nullptr;
    if (!globe || !anchor)
        return;
    topicscene::setGlobeMaterial(*globe, Mask);
    globe->setActive(true);
    globe->setParent(anchor, true);
    topicscene::resetLocalPose(*globe);
}

template <typename M>
void TopicControl<M>::NoCameraCheck(Notice&) {
    if (differences_.noCamera == NoCameraStyle::DropCameraCheck)
        manager().RemoveMsg(TopicBranch::CameraCheck,
                            this->template handler<&TopicControl::CameraCheck>());
    manager().type = CameraType::NoCamera;
    topicscene::setActive(member("ARPlane"), true);
    topicscene::setArCamera(member("ARCamera"), false);
    engine::Node* globe = member("Earth");
    if (differences_.noCamera != NoCameraStyle::KeepPose) {
        placeCameraAtOrigin();
        if (globe)
            topicscene::resetLocalPose(*globe);
    }
    const float d = topicscene::viewingDistance(topicscene::mainFieldOfView());
    engine::Node* pos = member("ARPos");
    if (pos)
        pos->transform().setPosition({0, 0, d});
    if (!globe)
        return;
    topicscene::setGlobeMaterial(*globe, Earth);
    if (pos) {
        globe->setParent(pos, true);
        globe->transform().setLocalPosition({0, 0, 0});
    }
    globe->setActive(true);
}

template <typename M>
void TopicControl<M>::Choose(Notice& notice) {
    const ChooseStyle style = differences_.choose;
    if (style == ChooseStyle::Nothing)
        return;
    const std::string name = notice.EventArgs->notification.value_or("");
    if (style == ChooseStyle::TargetOnly) {
        manager().TargetName = name;
        return;
    }
    topicscene::setActive(member("ARPlane"), true);
    topicscene::setArCamera(member("ARCamera"), false);
    manager().TargetName = name;
    topicscene::setActive(member("Earth"), false);
    placeCameraAtOrigin();
    engine::Node* objs = member("ARObjs");
    if (!objs)
        return;
    if (style != ChooseStyle::InPlace)
        objs->transform().setPosition(
            {0, 0, topicscene::viewingDistance(topicscene::mainFieldOfView())});
    engine::Node* shown = objs->findChild(name + "Obj");
    if (!shown)
        return;
    shown->setActive(true);
    const auto* normal = shown->getComponent<NormalVector>();
    shown->transform().setLocalEulerAngles(
        style == ChooseStyle::Full && normal ? normal->OldAngle : engine::Vec3{0, 90, 0});
}

template <typename M>
void TopicControl<M>::ChooseExit(Notice&) {
    if (engine::Node* objs = member("ARObjs"))
        topicscene::hideChildren(*objs);
    const CameraType type = manager().type;
    if (type == CameraType::Camera) {
        topicscene::setActive(member("ARPlane"), false);
        topicscene::setArCamera(member("ARCamera"), true);
    } else if (type == CameraType::NoCamera) {
        topicscene::setActive(member("Earth"), true);
    }
}

template <typename M>
void TopicControl<M>::Photo(Notice&) {
    manager().RemoveMsg(TopicBranch::CameraCheck,
                        this->template handler<&TopicControl::CameraCheck>());
    topicscene::setActive(member("ARPlane"), false);
    topicscene::setArCamera(member("ARCamera"), true);
}

template <typename M>
void TopicControl<M>::PhotoExit(Notice&) {
    manager().RegistMsg(TopicBranch::CameraCheck,
                        this->template handler<&TopicControl::CameraCheck>());
    topicscene::setActive(member("ARPlane"), true);
    topicscene::setArCamera(member("ARCamera"), false);
}

}  // namespace globelens
