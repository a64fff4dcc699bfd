#include "common/TopicControl.h"

#include "app/core/BranchIds.h"
#include "app/input/FingerTouch.h"
#include "app/shell/GameManager.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Manager.h"
#include "common/GlobeVariant.h"
#include "common/NormalVector.h"
#include "common/TopicScene.h"
#include "engine/Node.h"
#include "engine/Preferences.h"

namespace globelens {

TopicControl::TopicControl(TopicArea area) : TopicControl(area, familyStyle(area.code).control) {}

TopicControl::TopicControl(TopicArea area, ControlDifferences differences)
    : TopicMember(area), differences_(differences) {}

namespace {

// The floating globe turns under the fingers; one hung on the printed globe stays with it.
void setTurnable(engine::Node* globe, bool on) {
    if (auto* touch = globe ? globe->getComponent<FingerTouch>() : nullptr)
        touch->setEnabled(on);
}

}  // namespace

void TopicControl::LoadGame() {
    engine::Node& self = node();
    topicscene::hideChildren(self);
    const int variant = preferences().getInt("Earth", 0);
    if (variant >= 0 && static_cast<std::size_t>(variant) < self.childCount()) {
        engine::Node& shown = self.child(static_cast<std::size_t>(variant));
        shown.setActive(true);
        // The style decides the floating globe's map and which printed targets are looked for.
        if (const auto* style = shown.getComponent<GlobeVariant>()) {
            Earth = style->Earth;
            style->arm();
        }
    }
    if (engine::Node* objs = member("ARObjs"))
        topicscene::hideChildren(*objs);
    topicscene::setActive(member("Earth"), false);
    setTurnable(member("Earth"), false);
    topicscene::setActive(member("ARPlane"), false);
    registerAll();
    EventArgs.notification = area().code();
    UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PushUI, EventArgs);
}

void TopicControl::registerAll() {
    auto& m = area();
    handlers_.push_back(m.Connect(TopicBranch::LoadUI, handler<&TopicControl::LoadUI>()));
    handlers_.push_back(m.Connect(TopicBranch::UnLoad, handler<&TopicControl::UnLoad>()));
    connectCameraCheck();
    handlers_.push_back(
        m.Connect(TopicBranch::NoCameraCheck, handler<&TopicControl::NoCameraCheck>()));
    handlers_.push_back(m.Connect(TopicBranch::Choose, handler<&TopicControl::Choose>()));
    handlers_.push_back(m.Connect(TopicBranch::ChooseExit, handler<&TopicControl::ChooseExit>()));
    handlers_.push_back(m.Connect(TopicBranch::Photo, handler<&TopicControl::Photo>()));
    handlers_.push_back(m.Connect(TopicBranch::PhotoExit, handler<&TopicControl::PhotoExit>()));
}

void TopicControl::connectCameraCheck() {
    cameraChecks_.push_back(
        area().Connect(TopicBranch::CameraCheck, handler<&TopicControl::CameraCheck>()));
}

void TopicControl::dropCameraCheck() {
    if (!cameraChecks_.empty())
        cameraChecks_.pop_back();
}

void TopicControl::UnLoad(Notice&) {
    handlers_.clear();
    cameraChecks_.clear();
    EventArgs.notification = "Choose";
    Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, EventArgs);
}

void TopicControl::placeCameraAtOrigin() {
    if (engine::Node* camera = member("ARCamera")) {
        camera->transform().setPosition({0, 0, 0});
        camera->transform().setLocalEulerAngles({0, 0, 0});
    }
}

void TopicControl::CameraCheck(Notice& notice) {
    area().type = CameraType::Camera;
    engine::Node* globe = member("Earth");
    auto* found = dynamic_cast<EventArgsEarth*>(notice.EventArgs);
    engine::Node* anchor = found ? found->Earth.get() : nullptr;
    if (!globe || !anchor)
        return;
    setTurnable(globe, false);
    topicscene::setGlobeMaterial(*globe, Mask);
    globe->setActive(true);
    globe->setParent(anchor, true);
    topicscene::resetLocalPose(*globe);
}

void TopicControl::NoCameraCheck(Notice&) {
    if (differences_.noCamera == NoCameraStyle::DropCameraCheck)
        dropCameraCheck();
    area().type = CameraType::NoCamera;
    topicscene::setActive(member("ARPlane"), true);
    topicscene::setArCamera(member("ARCamera"), false);
    engine::Node* globe = member("Earth");
    const bool reset = differences_.noCamera != NoCameraStyle::KeepPose;
    if (reset)
        placeCameraAtOrigin();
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
    // Relative to the stand, not to an anchor it may still hang on: the no-camera view is
    // the same whether a target is tracked, was lost or never found.
    if (reset)
        topicscene::resetLocalPose(*globe);
    setTurnable(globe, true);
    globe->setActive(true);
}

void TopicControl::Choose(Notice& notice) {
    const ChooseStyle style = differences_.choose;
    if (style == ChooseStyle::Nothing)
        return;
    const std::string name = notice.EventArgs->notification.value_or("");
    if (style == ChooseStyle::TargetOnly) {
        area().TargetName = name;
        return;
    }
    topicscene::setActive(member("ARPlane"), true);
    topicscene::setArCamera(member("ARCamera"), false);
    area().TargetName = name;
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

void TopicControl::ChooseExit(Notice&) {
    if (engine::Node* objs = member("ARObjs"))
        topicscene::hideChildren(*objs);
    const CameraType type = area().type;
    if (type == CameraType::Camera) {
        topicscene::setActive(member("ARPlane"), false);
        topicscene::setArCamera(member("ARCamera"), true);
    } else if (type == CameraType::NoCamera) {
        topicscene::setActive(member("Earth"), true);
    }
}

void TopicControl::Photo(Notice&) {
    dropCameraCheck();
    topicscene::setActive(member("ARPlane"), false);
    topicscene::setArCamera(member("ARCamera"), true);
}

void TopicControl::PhotoExit(Notice&) {
    connectCameraCheck();
    topicscene::setActive(member("ARPlane"), true);
    topicscene::setArCamera(member("ARCamera"), false);
}

}  // namespace globelens
