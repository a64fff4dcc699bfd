#include "app/ar/TrackingNote.h"

#include "app/ar/ImageTargetManager.h"
#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/core/NoticeDelegate.h"
#include "app/shell/GameManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "tracker/ar/ArEngine.h"

namespace globelens {

namespace {

struct Wording {
    const char* chinese;
    const char* english;
};

constexpr Wording kNoCamera = {"没有找到摄像头", "No camera was found"};
constexpr Wording kCameraStopped = {"摄像头停止工作了", "The camera stopped"};
// Points to the enter button of the topic plane, which shows the globe without the camera.
constexpr Wording kWithoutCamera = {"点“看地球 →”，不用摄像头也能看地球仪",
                                    "Press \"Show globe →\" to see the globe without a camera"};
constexpr Wording kNotRecognised = {"暂时还不能识别地球仪", "The globe cannot be recognised yet"};

void setText(engine::Node& parent, std::size_t child, const std::string& text) {
    if (parent.childCount() <= child)
        return;
    if (auto* widget = parent.child(child).getComponent<engine::ui::Text>())
        if (widget->text() != text)
            widget->setText(text);
}

}  // namespace

void TrackingNote::onEnable() {
    english_ = GameManager::GetInstance().GetLanguage() == 1;
    GameManager::GetInstance().RegistMsg(BranchID_GameManager::GetLanguageResult,
                                         NoticeDelegate::of<&TrackingNote::GetLanguageRsult>(this));
    refresh();
}

void TrackingNote::onDisable() {
    GameManager::GetInstance().RemoveMsg(BranchID_GameManager::GetLanguageResult,
                                         NoticeDelegate::of<&TrackingNote::GetLanguageRsult>(this));
}

void TrackingNote::GetLanguageRsult(Notice& notice) {
    const auto& value = notice.EventArgs->notification;
    if (value == "0")
        english_ = false;
    if (value == "1")
        english_ = true;
    refresh();
}

void TrackingNote::onUpdate() {
    refresh();
}

void TrackingNote::refresh() {
    const auto pick = [this](const Wording& w) {
        return std::string(english_ ? w.english : w.chinese);
    };
    std::string heading;
    std::string reason;
    const auto* ar = engine().system<tracker::ArEngine>();
    const auto camera = ar ? ar->cameraFailure() : tracker::ArEngine::CameraFailure::None;
    const ImageTargetManager* manager = ImageTargetManager::active();
    if (camera != tracker::ArEngine::CameraFailure::None) {
        heading =
            pick(camera == tracker::ArEngine::CameraFailure::Lost ? kCameraStopped : kNoCamera);
        reason = pick(kWithoutCamera);
    } else if (manager && manager->failure()) {
        heading = pick(kNotRecognised);
        reason = english_ ? manager->failure()->english : manager->failure()->chinese;
    }
    if (applied_ && heading == heading_ && reason == reason_)
        return;
    heading_ = std::move(heading);
    reason_ = std::move(reason);
    apply();
}

void TrackingNote::apply() {
    applied_ = true;
    engine::Node& self = node();
    if (self.childCount() == 0)
        return;
    engine::Node& box = self.child(0);
    setText(box, 0, heading_);
    setText(box, 1, reason_);
    box.setActive(!heading_.empty());
}

}  // namespace globelens
