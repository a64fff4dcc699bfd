#include "common/TopicUIPanel.h"

#include <stdexcept>

#include "app/core/BranchIds.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/UI_Manager.h"
#include "common/TopicContent.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace globelens {

TopicUIPanel::TopicUIPanel(TopicArea area)
    : area_(area), differences_(familyStyle(area.code).panel) {}

engine::Node& TopicUIPanel::widget(const char* suffix) const {
    engine::Node* node = UI_Manager::GetInstance().GetGameObject(name(suffix));
    if (!node)
        throw std::runtime_error("plane " + area().code() + " has no member " + name(suffix));
    return *node;
}

void TopicUIPanel::show(const char* suffix, bool on) const {
    widget(suffix).setActive(on);
}

void TopicUIPanel::onPress(const char* suffix, std::function<void()> action) {
    auto* button = widget(suffix).getComponent<OnButtonPressed>();
    if (!button)
        throw std::runtime_error(name(suffix) + " is not a press-and-hold button");
    button->pressin.add([action = std::move(action)](const std::string&) { action(); });
}

void TopicUIPanel::registerHandlers() {
    auto& m = area();
    handlers_.push_back(m.Connect(TopicBranch::CameraCheck, handler<&TopicUIPanel::CameraCheck>()));
    handlers_.push_back(m.Connect(TopicBranch::Choose, handler<&TopicUIPanel::Choose>()));
    handlers_.push_back(m.Connect(TopicBranch::ChooseExit, handler<&TopicUIPanel::ChooseExit>()));
}

void TopicUIPanel::OnEnter() {
    show("ShareBtn", false);
    if (takesPhotos())
        onPress("ShareBtn", [this] { closePreview(); });
    sendOwn(TopicBranch::LoadUI);
    show("ShowPanel", false);
    show("PhotoPanel", false);
    auto& gm = GameManager::GetInstance();
    if (gm.GetAudio() == 1) {
        show("MusicopenBtn", true);
        show("MusiccloseBtn", false);
    }
    if (gm.GetAudio() == 0) {
        show("MusicopenBtn", false);
        show("MusiccloseBtn", true);
    }

    onPress("MusicopenBtn", [this] {
        show("MusicopenBtn", false);
        show("MusiccloseBtn", true);
        EventArgs.notification = "0";
        GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayAudio, EventArgs);
    });
    onPress("MusiccloseBtn", [this] {
        show("MusicopenBtn", true);
        show("MusiccloseBtn", false);
        EventArgs.notification = "1";
        GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayAudio, EventArgs);
    });
    onPress("NormalExitBtn", [this] {
        EventArgs.notification = area().code();
        UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PopUI, EventArgs);
    });
    onPress("EnterBtn", [this] {
        show("CheckPanel", false);
        EventArgs.notification = "";
        sendOwn(TopicBranch::NoCameraCheck);
    });
    const bool live = differences_.showPage;
    if (differences_.clipButtons) {
        onPress("ChineseBtn", [this, live] {
            if (!live)
                return;
            stopRoutine("automusic");
            playClip(1);
        });
        onPress("EnglishBtn", [this, live] {
            if (!live)
                return;
            stopRoutine("automusic");
            playClip(2);
        });
        onPress("NarrateBtn", [this, live] {
            if (!live)
                return;
            stopRoutine("automusic");
            playClip(3);
            show("TextContentPanel", true);
        });
    }
    if (differences_.cryButton) {
        onPress("CryBtn", [this] {
            stopRoutine("automusic");
            playClip(5);
        });
    }
    if (differences_.clipButtons) {
        onPress("PhotoBtn", [this, live] {
            if (!live)
                return;
            stopRoutine("automusic");
            stopChannel();
            sendOwn(TopicBranch::Photo);
            show("ShowPanel", false);
            show("PhotoImage", false);
            show("ShareBtn1", false);
            show("ShareBtn2", false);
            show("PhotoPanel", true);
            show("ShareBtn", false);
        });
    }
    onPress("ShowExitBtn", [this, live] {
        stopRoutine("automusic");
        stopChannel();
        EventArgs.notification = "";
        sendOwn(TopicBranch::ChooseExit);
        if (live && area().type == CameraType::Camera)
            show("EnterBtn", true);
    });
    addPhotoPageHandlers();

    EventArgs.notification = "";
    GameManager::GetInstance().SendMsg(BranchID_GameManager::GetLanguage, EventArgs);
    registerHandlers();
}

void TopicUIPanel::OnExit() {
    handlers_.clear();
    sendOwn(TopicBranch::UnLoad);
}

void TopicUIPanel::CameraCheck(Notice&) {
    show("Quan", false);
}

void TopicUIPanel::Choose(Notice&) {
    if (!differences_.showPage)
        return;
    show("EnterBtn", false);
    show("NormalPanel", false);
    show("ShowPanel", true);
    auto& m = area();
    const std::string key = m.TargetName.value_or("");
    const TopicContent* content = m.topicContent();
    if (!content)
        throw std::logic_error(m.code() + " has no content table to show");
    auto setText = [](engine::Node& node, const std::string& text) {
        if (auto* t = node.getComponent<engine::ui::Text>())
            t->setText(text);
    };
    setText(widget("ChinesenameText"), lookup(content->ChineseNames, key));
    setText(widget("EnglishnameText"), lookup(content->EnglishNames, key));
    engine::Node& narrate = widget("NarrateText");
    setText(narrate, lookup(content->Introduces, key));
    // The scrolled content is exactly as tall as the introduction.
    auto* text = narrate.getComponent<engine::ui::Text>();
    auto* textRect = narrate.getComponent<engine::ui::RectTransform>();
    if (text && textRect) {
        const float height = text->preferredHeight(textRect->size().x);
        textRect->setHeight(height);
        if (auto* content = widget("NarrateContent").getComponent<engine::ui::RectTransform>())
            content->setHeight(height);
    }
    resetTextPage();
    startRoutine("automusic", automusic());
}

void TopicUIPanel::ChooseExit(Notice&) {
    show("NormalPanel", true);
    show("ShowPanel", false);
}

void TopicUIPanel::playClip(int clip) {
    auto& am = AudioManager::GetInstance();
    EventArgs.notification = area().code();
    am.SendMsg(BranchID_AudioManager::AudioName, EventArgs);
    EventArgs.notification =
        area().code() + "/" + area().TargetName.value_or("") + "/" + std::to_string(clip);
    am.SendMsg(BranchID_AudioManager::Play, EventArgs);
}

void TopicUIPanel::stopChannel() {
    auto& am = AudioManager::GetInstance();
    EventArgs.notification = area().code();
    am.SendMsg(BranchID_AudioManager::AudioName, EventArgs);
    am.SendMsg(BranchID_AudioManager::Stop, EventArgs);
}

engine::Routine TopicUIPanel::automusic() {
    beforeNarration();
    const auto order = differences_.narration;
    for (std::size_t i = 0; i < order.size(); ++i) {
        playClip(order[i]);
        if (i + 1 == order.size())
            break;
        EventArgs.notification = area().code();
        AudioManager::GetInstance().SendMsg(BranchID_AudioManager::AudioName, EventArgs);
        const float length = AudioManager::GetInstance().GetLength();
        co_await engine::seconds(length);
    }
}

}  // namespace globelens
