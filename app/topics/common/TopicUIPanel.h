#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/UI_Manager.h"
#include "app/shell/UI_Plane.h"
#include "common/TopicContent.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace globelens {

// What sets one topic's panel apart from the others.
struct PanelDifferences {
    // Clip numbers of the narration sequence, in playing order; empty: no narration.
    std::vector<int> narration = {1, 2, 5, 3};
    // A cry button playing clip 5.
    bool cryButton = false;
    // The show page has name, narrate and photo buttons.
    bool clipButtons = true;
    // The narration first shows the object's picture "UI/<code>/<key>" on the text page.
    bool picturePage = false;
    // Choosing an object opens the show page.
    bool showPage = true;
};

// A topic's UI plane: the normal page, the show page with names, introduction and narration,
// the text page and the photo page's entry and exit.
template <typename M>
class TopicUIPanel : public UI_Plane {
  public:
    using CameraType = typename M::CameraType;

    EventArgsExample EventArgs;

    void OnEnter() override;
    void OnExit() override;
    void CameraCheck(Notice&);
    void Choose(Notice&);
    void ChooseExit(Notice&);
    engine::Routine automusic();

  protected:
    explicit TopicUIPanel(PanelDifferences differences = {})
        : differences_(std::move(differences)) {}

  private:
    static std::string name(const char* suffix) { return std::string(M::Code) + suffix; }
    static engine::Node& widget(const char* suffix);
    static void show(const char* suffix, bool on) { widget(suffix).setActive(on); }
    void onPress(const char* suffix, std::function<void()> action);
    void playClip(int clip);
    void stopChannel();
    void sendOwn(TopicBranch branch) { M::GetInstance().SendMsg(branch, EventArgs); }
    void registerHandlers(bool add);

    PanelDifferences differences_;
};

template <typename M>
engine::Node& TopicUIPanel<M>::widget(const char* suffix) {
    engine::Node* node = UI_Manager::GetInstance().GetGameObject(name(suffix));
    if (!node)
        throw std::runtime_error("plane " + std::string(M::Code) + " has no member " +
                                 name(suffix));
    return *node;
}

template <typename M>
void TopicUIPanel<M>::onPress(const char* suffix, std::function<void()> action) {
    auto* button = widget(suffix).template getComponent<OnButtonPressed>();
    if (!button)
        throw std::runtime_error(name(suffix) + " is not a press-and-hold button");
    button->pressin.add([action = std::move(action)](const std::string&) { action(); });
}

template <typename M>
void TopicUIPanel<M>::registerHandlers(bool add) {
    auto& m = M::GetInstance();
    const auto each = [&](TopicBranch branch, const NoticeDelegate& d) {
        if (add)
            m.RegistMsg(branch, d);
        else
            m.RemoveMsg(branch, d);
    };
    each(TopicBranch::CameraCheck, handler<&TopicUIPanel::CameraCheck>());
    each(TopicBranch::Choose, handler<&TopicUIPanel::Choose>());
    each(TopicBranch::ChooseExit, handler<&TopicUIPanel::ChooseExit>());
}

template <typename M>
void TopicUIPanel<M>::OnEnter() {
    show("ShareBtn", false);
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
        EventArgs.notification = std::string(M::Code);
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
            this->stopRoutine("automusic");
            playClip(1);
        });
        onPress("EnglishBtn", [this, live] {
            if (!live)
                return;
            this->stopRoutine("automusic");
            playClip(2);
        });
        onPress("NarrateBtn", [this, live] {
            if (!live)
                return;
            this->stopRoutine("automusic");
            playClip(3);
            show("TextContentPanel", true);
        });
    }
    if (differences_.cryButton) {
        onPress("CryBtn", [this] {
            this->stopRoutine("automusic");
            playClip(5);
        });
    }
    if (differences_.clipButtons) {
        onPress("PhotoBtn", [this, live] {
            if (!live)
                return;
            this->stopRoutine("automusic");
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
        this->stopRoutine("automusic");
        stopChannel();
        EventArgs.notification = "";
        sendOwn(TopicBranch::ChooseExit);
        if (live && M::GetInstance().type == CameraType::Camera)
            show("EnterBtn", true);
    });
    onPress("PhotoExitBtn", [this] {
        show("ShowPanel", true);
        show("PhotoPanel", false);
        sendOwn(TopicBranch::PhotoExit);
    });

    EventArgs.notification = "";
    GameManager::GetInstance().SendMsg(BranchID_GameManager::GetLanguage, EventArgs);
    registerHandlers(true);
}

template <typename M>
void TopicUIPanel<M>::OnExit() {
    registerHandlers(false);
    sendOwn(TopicBranch::UnLoad);
}

template <typename M>
void TopicUIPanel<M>::CameraCheck(Notice&) {
    show("Quan", false);
}

template <typename M>
void TopicUIPanel<M>::Choose(Notice&) {
    if (!differences_.showPage)
        return;
    show("EnterBtn", false);
    show("NormalPanel", false);
    show("ShowPanel", true);
    auto& m = M::GetInstance();
    const std::string key = m.TargetName.value_or("");
    auto setText = [](engine::Node& node, const std::string& text) {
        if (auto* t = node.getComponent<engine::ui::Text>())
            t->setText(text);
    };
    setText(widget("ChinesenameText"), lookup(m.content.ChineseNames, key));
    setText(widget("EnglishnameText"), lookup(m.content.EnglishNames, key));
    engine::Node& narrate = widget("NarrateText");
    setText(narrate, lookup(m.content.Introduces, key));
    // The scrolled content is exactly as tall as the introduction.
    auto* text = narrate.getComponent<engine::ui::Text>();
    auto* textRect = narrate.getComponent<engine::ui::RectTransform>();
    if (text && textRect) {
        const float height = text->preferredHeight(textRect->size().x);
        textRect->setHeight(height);
        if (auto* content = widget("NarrateContent").getComponent<engine::ui::RectTransform>())
            content->setHeight(height);
    }
    if (!differences_.picturePage)
        show("TextContentPanel", false);
    this->startRoutine("automusic", automusic());
}

template <typename M>
void TopicUIPanel<M>::ChooseExit(Notice&) {
    show("NormalPanel", true);
    show("ShowPanel", false);
}

template <typename M>
void TopicUIPanel<M>::playClip(int clip) {
    auto& am = AudioManager::GetInstance();
    EventArgs.notification = std::string(M::Code);
    am.SendMsg(BranchID_AudioManager::AudioName, EventArgs);
    EventArgs.notification = std::string(M::Code) + "/" + M::GetInstance().TargetName.value_or("") +
                             "/" + std::to_string(clip);
    am.SendMsg(BranchID_AudioManager::Play, EventArgs);
}

template <typename M>
void TopicUIPanel<M>::stopChannel() {
    auto& am = AudioManager::GetInstance();
    EventArgs.notification = std::string(M::Code);
    am.SendMsg(BranchID_AudioManager::AudioName, EventArgs);
    am.SendMsg(BranchID_AudioManager::Stop, EventArgs);
}

template <typename M>
engine::Routine TopicUIPanel<M>::automusic() {
    if (differences_.picturePage) {
        const std::string picture =
            "UI/" + std::string(M::Code) + "/" + M::GetInstance().TargetName.value_or("");
        const auto& resources = engine::Engine::current().service<engine::Resources>();
        const bool exists = resources.resolve(picture, engine::ResourceKind::Picture).has_value();
        if (auto* image = widget("TextContentPanel").template getComponent<engine::ui::Image>())
            image->setPicture(exists ? picture : std::string());
    }
    const auto order = differences_.narration;
    for (std::size_t i = 0; i < order.size(); ++i) {
        playClip(order[i]);
        if (i + 1 == order.size())
            break;
        EventArgs.notification = std::string(M::Code);
        AudioManager::GetInstance().SendMsg(BranchID_AudioManager::AudioName, EventArgs);
        const float length = AudioManager::GetInstance().GetLength();
        co_await engine::seconds(length);
    }
}

}  // namespace globelens
