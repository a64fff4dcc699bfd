// The topic panel's photo page: shutter, preview and share.
#include <memory>
#include <stdexcept>

#include "app/input/HandControl.h"
#include "app/shell/UTO.h"
#include "common/TopicUIPanel.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PersistentDataFolder.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace globelens {

namespace {

std::string photoPath(engine::Engine& eng) {
    return eng.service<engine::PersistentDataFolder>().path().string() + "/Test.png";
}

}  // namespace

void TopicUIPanel::addPhotoPageHandlers() {
    onPress("PhotoExitBtn", [this] {
        show("ShowPanel", true);
        show("PhotoPanel", false);
        sendOwn(TopicBranch::PhotoExit);
    });
    const bool live = takesPhotos();
    onPress("Photo", [this, live] {
        if (live)
            startRoutine("shoot", shoot());
    });
    onPress("ShareBtn1", [this, live] {
        if (live)
            Share1();
    });
    onPress("ShareBtn2", [this, live] {
        if (live)
            Share2();
    });
}

engine::Routine TopicUIPanel::shoot() {
    show("ShareBtn", false);
    show("PhotoExitBtn", false);
    show("Photo", false);
    co_await engine::seconds(0.1);
    co_await engine::endOfFrame();
    auto& eng = engine();
    auto* preview = widget("PhotoImage").getComponent<engine::ui::RawImage>();
    if (!preview)
        throw std::logic_error(name("PhotoImage") + " is not a picture widget");
    std::shared_ptr<const engine::Picture> picture;
    try {
        const auto& capture = eng.service<engine::ScreenCapture>();
        capture.savePng(photoPath(eng));
        picture = std::make_shared<const engine::Picture>(capture.capture());
    } catch (const std::exception& e) {
        // Without a saved picture there is nothing to preview or share: back to the shutter.
        engine::Log::error(std::string("photo not taken: ") + e.what());
        show("PhotoExitBtn", true);
        show("Photo", true);
        co_return;
    }
    engine::Node& image = widget("PhotoImage");
    if (auto* viewer = image.getComponent<HandControl>()) {
        // Each shot is shown whole and centred, however the last one was zoomed.
        if (auto* rect = image.getComponent<engine::ui::RectTransform>())
            rect->setAnchoredPosition({0, 0});
        viewer->SetTexture(std::move(picture));
    } else {
        preview->setTexture(std::move(picture));
    }
    show("PhotoImage", true);
    show("ShareBtn1", true);
    show("ShareBtn2", true);
    show("ShareBtn", true);
}

void TopicUIPanel::closePreview() {
    show("ShareBtn1", false);
    show("ShareBtn2", false);
    show("PhotoImage", false);
    show("PhotoExitBtn", true);
    show("Photo", true);
    show("ShareBtn", false);
}

void TopicUIPanel::resetPhotoPage(const std::function<void()>& showShutter) {
    if (takesPhotos())
        show("ShareBtn", false);
    show("ShareBtn1", false);
    show("ShareBtn2", false);
    show("PhotoImage", false);
    show("PhotoExitBtn", true);
    showShutter();
}

void TopicUIPanel::Share1() {
    resetPhotoPage([this] { showShutterForShare1(); });
    share("1");
}

void TopicUIPanel::Share2() {
    resetPhotoPage([this] { show("Photo", true); });
    share("2");
}

void TopicUIPanel::share(const char* target) {
    if (!takesPhotos())
        return;
    UTO* bridge = UTO::GetInstance();
    if (!bridge) {
        engine::Log::warning("UTO不存在");
        return;
    }
    bridge->Share(target, photoPath(engine()));
}

}  // namespace globelens
