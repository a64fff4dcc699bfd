#include "TQ/TQUIPanel.h"

#include <memory>
#include <stdexcept>

#include "app/core/BranchIds.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameManager.h"
#include "app/shell/UI_Manager.h"
#include "app/weather/HttpHelper.h"
#include "app/weather/WeatherReply.h"
#include "app/weather/WeatherSettings.h"
#include "app/weather/WeatherText.h"
#include "common/TopicContent.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace globelens {

namespace {

engine::WeakRef<TQUIPanel>& currentPanel() {
    static engine::WeakRef<TQUIPanel> panel;
    return panel;
}

// Replies above this are refused: a forecast is a few kilobytes.
constexpr std::size_t kMaxReplyBytes = 1u << 20;
constexpr const char* kUnknownSky = "UI/TQ/Weather/UNKNOWN";

}  // namespace

TQUIPanel* TQUIPanel::current() {
    return currentPanel().get();
}

engine::Node& TQUIPanel::widget(const char* name) const {
    engine::Node* node = UI_Manager::GetInstance().GetGameObject(name);
    if (!node)
        throw std::runtime_error(std::string("plane TQ has no member ") + name);
    return *node;
}

void TQUIPanel::show(const char* name, bool on) const {
    widget(name).setActive(on);
}

void TQUIPanel::setText(const char* name, const std::string& text) const {
    if (auto* t = widget(name).getComponent<engine::ui::Text>())
        t->setText(text);
}

void TQUIPanel::onPress(const char* name, std::function<void()> action) {
    auto* button = widget(name).getComponent<OnButtonPressed>();
    if (!button)
        throw std::runtime_error(std::string(name) + " is not a press-and-hold button");
    button->pressin.add([action = std::move(action)](const std::string&) { action(); });
}

void TQUIPanel::OnEnter() {
    currentPanel() = this;
    auto& tq = TQManager::GetInstance();
    tq.SendMsg(TopicBranch::LoadUI, EventArgs);
    show("TQShowPanel", false);
    show("TQSearchTip", false);
    show("TQSearchHttpTip", false);
    show("TQResultPanel", false);
    // The picture beside a chosen object's texts shows only while there is one, and the
    // introduction's card only once there is an introduction.
    show("TQTextContentPanel", false);
    show("TQNarrateCard", false);
    auto& gm = GameManager::GetInstance();
    if (gm.GetAudio() == 1) {
        show("TQMusicopenBtn", true);
        show("TQMusiccloseBtn", false);
    }
    if (gm.GetAudio() == 0) {
        show("TQMusicopenBtn", false);
        show("TQMusiccloseBtn", true);
    }
    onPress("TQMusicopenBtn", [this] {
        show("TQMusicopenBtn", false);
        show("TQMusiccloseBtn", true);
        EventArgs.notification = "0";
        GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayAudio, EventArgs);
    });
    onPress("TQMusiccloseBtn", [this] {
        show("TQMusicopenBtn", true);
        show("TQMusiccloseBtn", false);
        EventArgs.notification = "1";
        GameManager::GetInstance().SendMsg(BranchID_GameManager::PlayAudio, EventArgs);
    });
    onPress("TQNormalExitBtn", [this] {
        EventArgs.notification = "TQ";
        UI_Manager::GetInstance().SendMsg(BranchID_UIManager::PopUI, EventArgs);
    });
    onPress("TQEnterBtn", [this] {
        show("TQCheckPanel", false);
        EventArgs.notification = "";
        TQManager::GetInstance().SendMsg(TopicBranch::NoCameraCheck, EventArgs);
        ShowPanel();
    });
    onPress("TQCitySearch", [this] {
        auto* input = widget("TQCityInput").getComponent<engine::ui::InputField>();
        Search(input ? input->text() : std::string());
    });
    onPress("TQResultExitBtn", [this] {
        ShowPanel();
        show("TQResultPanel", false);
    });
    EventArgs.notification = "";
    gm.SendMsg(BranchID_GameManager::GetLanguage, EventArgs);
    handlers_.push_back(tq.Connect(TopicBranch::CameraCheck, handler<&TQUIPanel::CameraCheck>()));
    handlers_.push_back(tq.Connect(TopicBranch::Choose, handler<&TQUIPanel::ChooseTQ>()));
    handlers_.push_back(tq.Connect(TopicBranch::ChooseExit, handler<&TQUIPanel::ChooseTQExit>()));
}

void TQUIPanel::OnExit() {
    handlers_.clear();
    TQManager::GetInstance().SendMsg(TopicBranch::UnLoad, EventArgs);
    if (currentPanel().get() == this)
        currentPanel() = nullptr;
}

void TQUIPanel::onDestroy() {
    handlers_.clear();
    UI_Plane::onDestroy();
}

void TQUIPanel::CameraCheck(Notice&) {
    show("TQQuan", false);
    ShowPanel();
}

void TQUIPanel::ShowPanel() {
    show("TQShowPanel", true);
}

void TQUIPanel::Search(const std::string& text, bool onlyWhenIdle) {
    setText("TQCityName", text);
    const auto match = TQManager::GetInstance().cities.search(text);
    if (!match) {
        show("TQSearchTip", true);
        return;
    }
    show("TQSearchTip", false);
    show("TQSearchHttpTip", false);
    const auto* settings = engine::Engine::current().findService<WeatherSettings>();
    if (!settings || settings->key.empty() || settings->server.empty()) {
        // Without a key or a server nothing can answer: the same tip as a failed request.
        if (!toldNoKey_) {
            engine::Log::warning(
                settings && !settings->key.empty()
                    ? "weather: no service address is set (GLOBELENS_WEATHER_SERVER or "
                      "--weather-server), so no forecast can be asked for"
                    : "weather: no service key is set (GLOBELENS_WEATHER_KEY or "
                      "--weather-key-file), so no forecast can be asked for");
            toldNoKey_ = true;
        }
        SearchFail("no key");
        return;
    }
    const std::string address =
        forecastAddress(settings->server, settings->key, match->lng, match->lat);
    if (onlyWhenIdle && inFlight_.contains(address))
        return;
    HttpHelper* helper = HttpHelper::GetInstance();
    if (!helper)
        throw std::logic_error("the weather scene has no HttpHelper");
    helper->options.maxBytes = kMaxReplyBytes;
    helper->options.label = "weather forecast";
    engine::Log::info("weather: asking " + settings->redact(address) + " for " + *match->name);
    inFlight_.insert(address);
    // The callbacks reach this panel only while it lives: a reply after the plane is gone is
    // dropped with the helper's routines anyway.
    engine::WeakRef<TQUIPanel> self(this);
    auto done = [self, address] {
        if (TQUIPanel* panel = self.get())
            if (auto it = panel->inFlight_.find(address); it != panel->inFlight_.end())
                panel->inFlight_.erase(it);
    };
    helper->Post(
        address, std::nullopt,
        [self, done](const std::string& reply) {
            done();
            if (TQUIPanel* panel = self.get())
                panel->SearchSuccess(reply);
        },
        [self, done](const std::string& error) {
            done();
            if (TQUIPanel* panel = self.get())
                panel->SearchFail(error);
        });
}

void TQUIPanel::SearchFail(const std::string&) {
    show("TQSearchHttpTip", true);
}

void TQUIPanel::SearchSuccess(const std::string& text) {
    // A reply the page cannot be filled from leaves both pages as they were.
    const std::optional<WeatherReply> reply = WeatherReply::read(text);
    if (!reply) {
        engine::Log::warning("weather: the reply is not a forecast this page can show");
        SearchFail(text);
        return;
    }
    show("TQShowPanel", false);
    show("TQResultPanel", true);
    setText("TQCityDate", dateLine(clock()));
    fill(*reply);
}

void TQUIPanel::fill(const WeatherReply& reply) {
    const auto& today = reply.days[0];
    setText("TQCityTip",
            "湿度:" + percent(today.humidity) + "%  紫外线强度:" + reply.ultraviolet + "度");
    setText("TQCityTQ", wholeDegrees(today.min) + "℃~" + wholeDegrees(today.max) + "℃   " +
                            GetTQ(today.skycon));
    const auto* resources = engine::Engine::current().findService<engine::Resources>();
    for (int d = 1; d <= 3; ++d) {
        const auto& day = reply.days[static_cast<std::size_t>(d - 1)];
        const std::string n = std::to_string(d);
        if (auto* image = widget(("TQWeather" + n).c_str()).getComponent<engine::ui::Image>()) {
            // A code the app has no name for (one the service added since) still gets a sky
            // picture, one that claims no weather; only a named code picks a file.
            const std::string picture =
                GetTQ(day.skycon).empty() ? kUnknownSky : "UI/TQ/Weather/" + day.skycon;
            const bool found =
                resources && resources->resolve(picture, engine::ResourceKind::Picture);
            image->setPicture(found ? picture : std::string());
            // A cleared image draws nothing rather than a blank tile.
            image->setVisible(found);
        }
        setText(("TQWeatherText" + n).c_str(), GetTQ(day.skycon));
        setText(("TQWeatherT" + n).c_str(),
                wholeDegrees(day.min) + "℃~" + wholeDegrees(day.max) + "℃");
        setText(("TQH" + n).c_str(), "· 湿度" + percent(day.humidity) + "%");
        // Each day card has its own wind line.
        setText(("TQWind" + n).c_str(), "· " + GetWindDir(day.direction) + "风" +
                                            GetWindRang(day.minSpeed) + "~" +
                                            GetWindRang(day.maxSpeed));
    }
}

void TQUIPanel::ChooseTQ(Notice&) {
    // The normal page stays: it holds the only exit and music buttons of the plane.
    show("TQShowPanel", true);
    show("TQNarrateCard", true);
    auto& m = TQManager::GetInstance();
    const std::string key = m.TargetName.value_or("");
    setText("TQChinesenameText", lookup(m.content.ChineseNames, key));
    setText("TQEnglishnameText", lookup(m.content.EnglishNames, key));
    engine::Node& narrate = widget("TQNarrateText");
    if (auto* t = narrate.getComponent<engine::ui::Text>()) {
        t->setText(lookup(m.content.Introduces, key));
        if (auto* rect = narrate.getComponent<engine::ui::RectTransform>()) {
            const float height = t->preferredHeight(rect->size().x);
            rect->setHeight(height);
            if (auto* content =
                    widget("TQNarrateContent").getComponent<engine::ui::RectTransform>())
                content->setHeight(height);
        }
    }
    stopRoutine("automusic");
    startRoutine("automusic", automusic());
}

void TQUIPanel::ChooseTQExit(Notice&) {
    show("TQNormalPanel", true);
    show("TQShowPanel", false);
}

void TQUIPanel::playClip(const std::string& clip) {
    auto& am = AudioManager::GetInstance();
    EventArgs.notification = "TQ";
    am.SendMsg(BranchID_AudioManager::AudioName, EventArgs);
    EventArgs.notification = "TQ/" + TQManager::GetInstance().TargetName.value_or("") + "/" + clip;
    am.SendMsg(BranchID_AudioManager::Play, EventArgs);
}

engine::Routine TQUIPanel::automusic() {
    const std::string key = TQManager::GetInstance().TargetName.value_or("");
    const std::string picture = "UI/TQ/" + key;
    const auto* resources = engine::Engine::current().findService<engine::Resources>();
    const bool found = resources && resources->resolve(picture, engine::ResourceKind::Picture);
    if (auto* image = widget("TQTextContentPanel").getComponent<engine::ui::Image>())
        image->setPicture(found ? picture : std::string());
    show("TQTextContentPanel", found);
    const char* order[] = {"1", "2", "5", "3"};
    for (std::size_t i = 0; i < 4; ++i) {
        playClip(order[i]);
        if (i + 1 == 4)
            break;
        EventArgs.notification = "TQ";
        AudioManager::GetInstance().SendMsg(BranchID_AudioManager::AudioName, EventArgs);
        co_await engine::seconds(AudioManager::GetInstance().GetLength());
    }
}

}  // namespace globelens
