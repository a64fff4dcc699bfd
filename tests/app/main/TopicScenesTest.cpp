// The ordinary topic scenes of the list of topics as packaged, played headless through the app
// runtime: from the main scene into the topic, the globe found on target "1", no-camera mode from
// the enter button, a tap on an object of the globe, and the way out to the chooser.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KL/KL.h"
#include "SJ/SJ.h"
#include "ShowsWhole.h"
#include "VR/VR.h"
#include "app/core/BranchIds.h"
#include "app/core/EventArgs.h"
#include "app/core/TopicList.h"
#include "app/input/OnButtonPressed.h"
#include "app/main/AppRuntime.h"
#include "app/shell/AudioManager.h"
#include "app/shell/Scene_Manager.h"
#include "app/shell/UI_Language.h"
#include "app/shell/UI_Manager.h"
#include "common/NormalVector.h"
#include "common/TopicAreas.h"
#include "common/TopicContent.h"
#include "engine/Engine.h"
#include "engine/LinkOpener.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/FontLibrary.h"
#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/SphereCollider.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "testsupport/TempDir.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/ar/ScriptedBackend.h"

using namespace globelens;
using engine::Node;
using engine::Vec3;

namespace {

// What the test needs of a topic manager, whatever its type.
struct TopicAccess {
    std::function<Node*(std::string_view)> find;
    std::function<int()> mode;
    std::function<std::optional<std::string>()> target;
    std::function<const TopicContent&()> content;
};

// The topic's manager as the app's scenes reach it.
TopicAccess accessOf(const ListedTopic& t) {
    const std::string_view code = t.code;
    return {[code](std::string_view name) { return areaFor(code)().GetGameObject(name); },
            [code] { return static_cast<int>(areaFor(code)().type); },
            [code] { return areaFor(code)().TargetName; },
            [code]() -> const TopicContent& { return *areaFor(code)().topicContent(); }};
}

// Every member of the topic family in the list of topics.
const std::map<std::string, TopicAccess, std::less<>>& topics() {
    static const std::map<std::string, TopicAccess, std::less<>> table = [] {
        std::map<std::string, TopicAccess, std::less<>> out;
        for (const ListedTopic& t : topicList())
            if (t.family)
                out.emplace(t.code, accessOf(t));
        return out;
    }();
    return table;
}

std::vector<std::string> familyCodes() {
    std::vector<std::string> out;
    for (const ListedTopic& t : topicList())
        if (t.family)
            out.push_back(t.code);
    return out;
}

struct RecordingOpener : engine::LinkOpener {
    std::vector<std::string> opened;
    void open(std::string_view url) override { opened.emplace_back(url); }
};

constexpr int kCameraMode = 2;
constexpr int kNoCameraMode = 1;
constexpr float kViewingDistance = 0.6192f;

// One topic scene of the package run headless, with links recorded instead of opened.
class TopicRun : public ::testing::Test {
  protected:
    explicit TopicRun(std::string topicCode)
        : code(std::move(topicCode)), topic(topics().at(code)) {}

    testsupport::TempDir data;
    engine::ScopedLogCapture log;
    AppRuntime app{options()};
    std::shared_ptr<RecordingOpener> links = std::make_shared<RecordingOpener>();
    const std::string code;
    const TopicAccess& topic;

    // Headless, with the packaged dataset stored as a first download would have stored it.
    AppOptions options() {
        AppOptions o{GLOBELENS_ASSETS_DIR, data.path()};
        o.packagedDataset = true;
        return o;
    }

    void SetUp() override {
        auto& eng = app.engine();
        eng.provide<engine::LinkOpener>(links);
        if (!eng.scenes().has("Choose"))
            eng.scenes().add("Choose", [](engine::Scene& s) { s.createNode("ChooseStandIn"); });
    }

    std::string sceneName() { return app.engine().activeScene()->name(); }
    bool stepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i)
            app.engine().step();
        return done();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            app.engine().step();
    }

    // From the start scene through the main scene into the topic, as the chooser would.
    void enterTopic() {
        app.start();
        ASSERT_TRUE(stepUntil([&] { return sceneName() == "Main"; })) << sceneName();
        EventArgsExample args;
        args.notification = code;
        Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, args);
        ASSERT_TRUE(stepUntil([&] { return sceneName() == code && widget("NormalPanel"); }));
        steps(2);
    }

    Node* member(const std::string& suffix) { return topic.find(code + suffix); }
    Node* widget(const std::string& suffix) {
        return UI_Manager::GetInstance().GetGameObject(code + suffix);
    }
    std::string text(const std::string& suffix) {
        Node* n = widget(suffix);
        return n && n->getComponent<engine::ui::Text>()
                   ? n->getComponent<engine::ui::Text>()->text()
                   : "<no text>";
    }

    void tapScreen(engine::Vec2 p) {
        auto& input = app.engine().input();
        input.queueTouch(0, engine::TouchPhase::Began, p);
        app.engine().step();
        input.queueTouch(0, engine::TouchPhase::Ended, p);
        app.engine().step();
    }
    // Taps the middle of a UI widget where the user sees it.
    void tapWidget(const std::string& suffix) {
        Node* n = widget(suffix);
        ASSERT_NE(n, nullptr) << code + suffix;
        ASSERT_TRUE(n->activeInHierarchy()) << code + suffix << " is not shown";
        const auto r = n->getComponent<engine::ui::RectTransform>()->screenRect();
        tapScreen(r.center());
    }

    std::vector<std::string> keys() {
        std::vector<std::string> out;
        for (const auto& [key, name] : topic.content().ChineseNames)
            out.push_back(key);
        return out;
    }
    // The topic object that faces the camera most squarely, and where it is on the screen.
    std::string frontObject(engine::Vec2& screen) {
        const engine::Camera* camera = engine::Camera::main();
        const Vec3 centre = member("Earth")->transform().position();
        std::string best;
        float bestFacing = 0;
        for (const std::string& key : keys()) {
            Node* n = topic.find(key);
            auto* collider = n ? n->getComponent<engine::SphereCollider>() : nullptr;
            if (!collider)
                continue;
            const Vec3 at = n->transform().worldMatrix().transformPoint(collider->center());
            const float facing = -(at - centre).normalized().z;
            if (facing > bestFacing) {
                bestFacing = facing;
                best = key;
                const Vec3 p = camera->worldToScreenPoint(at);
                screen = {p.x, p.y};
            }
        }
        return best;
    }
    // Found on target "1", then the enter button: the globe floats in front of the camera.
    void floatGlobe() {
        app.scriptedTracker()->setFound("1", {{0, 0, 0.6f}, {}});
        steps(2);
        tapWidget("EnterBtn");
        steps(1);
    }
};

class TopicScene : public TopicRun, public ::testing::WithParamInterface<std::string> {
  protected:
    TopicScene() : TopicRun(GetParam()) {}
};

TEST_P(TopicScene, LoadsIntoItsWaitingStateWithEveryObjectAndItsPlane) {
    app.engine().service<engine::Preferences>().setInt("Earth", 1);
    enterTopic();
    for (const auto& e : log.entries())
        EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;

    Node* earth = member("Earth");
    ASSERT_NE(earth, nullptr);
    EXPECT_FALSE(earth->activeSelf());
    ASSERT_NE(member("ARPlane"), nullptr);
    EXPECT_FALSE(member("ARPlane")->activeSelf());
    ASSERT_NE(member("ARPos"), nullptr);
    Node* camera = member("ARCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->getComponent<tracker::ArCamera>()->isActiveAndEnabled());
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(&engine::Camera::main()->node(), camera);
    EXPECT_FLOAT_EQ(engine::Camera::main()->fieldOfView(), 60);

    // The stored globe variant is the one shown.
    Node* control = app.engine().find(findTopic(code)->control);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(control->child(i).activeSelf(), i == 1);

    // The globe's first child is its sphere; every content key is a tappable object on it and
    // has a hidden show object.
    ASSERT_GT(earth->childCount(), 0u);
    auto* sphere = earth->child(0).getComponent<engine::MeshRenderer>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->mesh(), engine::MeshRef::of(engine::PrimitiveMesh::Sphere));
    Node* objs = member("ARObjs");
    ASSERT_NE(objs, nullptr);
    EXPECT_EQ(objs->childCount(), keys().size());
    for (const std::string& key : keys()) {
        SCOPED_TRACE(key);
        Node* obj = topic.find(key);
        ASSERT_NE(obj, nullptr);
        EXPECT_NE(obj->getComponent<engine::SphereCollider>(), nullptr);
        Node* show = objs->findChild(key + "Obj");
        ASSERT_NE(show, nullptr);
        EXPECT_FALSE(show->activeSelf());
        if (code == "VR") {
            const std::string url = obj->getComponent<VRObj>()->url;
            EXPECT_TRUE(url.starts_with("https://")) << url;
        }
    }

    // The plane is pushed on its normal page.
    Node* plane = UI_Manager::GetInstance().GetGameObject(code);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->parent(), app.engine().find("UIRoot"));
    EXPECT_TRUE(widget("NormalPanel")->activeInHierarchy());
    EXPECT_TRUE(widget("Quan")->activeInHierarchy());
    EXPECT_TRUE(widget("CheckPanel")->activeInHierarchy());
    EXPECT_FALSE(widget("ShowPanel")->activeSelf());
    EXPECT_FALSE(widget("PhotoPanel")->activeSelf());
}

TEST_P(TopicScene, PlaysFromTheFoundGlobeToAnObjectAndOutToTheChooser) {
    enterTopic();

    // The dataset put the first content holder under target "1".
    Node* holder = app.engine().find("Holder1");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->parent(), nullptr);
    auto* target = holder->parent()->getComponent<tracker::ImageTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->trackableName(), "1");

    // The globe is found on target "1": the topic globe hangs on that holder's anchor.
    app.scriptedTracker()->setFound("1", {{0, 0, 0.6f}, {}});
    steps(2);
    EXPECT_EQ(topic.mode(), kCameraMode);
    Node* earth = member("Earth");
    Node* anchor = holder->findChild("Anchor");
    ASSERT_NE(anchor, nullptr);
    EXPECT_TRUE(anchor->activeSelf());
    EXPECT_EQ(earth->parent(), anchor);
    EXPECT_TRUE(earth->activeSelf());
    EXPECT_EQ(earth->child(0).getComponent<engine::MeshRenderer>()->material().name, "Mask");
    EXPECT_FALSE(widget("Quan")->activeSelf());

    // The enter button switches to no-camera mode: the globe floats in front of the camera.
    tapWidget("EnterBtn");
    EXPECT_EQ(topic.mode(), kNoCameraMode);
    EXPECT_FALSE(member("ARCamera")->getComponent<tracker::ArCamera>()->enabled());
    EXPECT_TRUE(member("ARPlane")->activeSelf());
    // (Losing the target once the camera is off leaves it where it stands.)
    EXPECT_TRUE(earth->activeSelf());
    EXPECT_TRUE(engine::nearlyEqual(earth->transform().position(), {0, 0, kViewingDistance}));
    EXPECT_EQ(earth->child(0).getComponent<engine::MeshRenderer>()->material().name, "Earth");
    EXPECT_FALSE(widget("CheckPanel")->activeSelf());
    steps(1);

    // A tap on the object nearest the middle of the view.
    engine::Vec2 at;
    const std::string key = frontObject(at);
    ASSERT_FALSE(key.empty());
    SCOPED_TRACE(key);
    tapScreen(at);

    if (code == "VR") {
        // A place opens its panorama link; no show page.
        ASSERT_EQ(links->opened.size(), 1u);
        EXPECT_EQ(links->opened[0], topic.find(key)->getComponent<VRObj>()->url);
        EXPECT_FALSE(topic.target().has_value());
        EXPECT_FALSE(widget("ShowPanel")->activeSelf());
        EXPECT_TRUE(widget("NormalPanel")->activeSelf());
    } else {
        EXPECT_TRUE(links->opened.empty());
        EXPECT_EQ(topic.target(), key);
        EXPECT_TRUE(widget("ShowPanel")->activeInHierarchy());
        EXPECT_FALSE(widget("NormalPanel")->activeSelf());
        const TopicContent& content = topic.content();
        EXPECT_EQ(text("ChinesenameText"), lookup(content.ChineseNames, key));
        EXPECT_EQ(text("EnglishnameText"), lookup(content.EnglishNames, key));
        EXPECT_EQ(text("NarrateText"), lookup(content.Introduces, key));
        EXPECT_GT(widget("NarrateContent")->getComponent<engine::ui::RectTransform>()->size().y, 0);

        // The chosen object stands alone in front of the camera, facing it.
        Node* show = member("ARObjs")->findChild(key + "Obj");
        ASSERT_NE(show, nullptr);
        EXPECT_TRUE(show->activeInHierarchy());
        EXPECT_FALSE(earth->activeSelf());
        EXPECT_TRUE(
            engine::nearlyEqual(show->transform().position(), {0, 0, kViewingDistance}, 1e-3f));
        ASSERT_GT(show->childCount(), 0u);
        const Vec3 facing = show->child(0).transform().forward().normalized();
        EXPECT_GT(facing.z, 0.7f) << "the object turns away from the camera";

        // The narration plays on the topic's channel.
        engine::AudioSource* channel = AudioManager::GetInstance().channel(code);
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(channel->isPlaying());
        ASSERT_NE(channel->clip(), nullptr);
        EXPECT_NE(channel->clip()->name().find(code + "/" + key + "/"), std::string::npos)
            << channel->clip()->name();

        tapWidget("ShowExitBtn");
        EXPECT_TRUE(widget("NormalPanel")->activeSelf());
        EXPECT_FALSE(show->activeSelf());
        EXPECT_TRUE(earth->activeSelf());
    }

    tapWidget("NormalExitBtn");
    EXPECT_TRUE(stepUntil([&] { return sceneName() == "Choose"; })) << sceneName();
    for (const auto& e : log.entries())
        EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}

// Every button of a page is on the 1280x720 screen, clear of the page's other buttons, and its
// caption fits it in both languages.
TEST_P(TopicScene, ButtonsAreOnScreenApartAndTheirCaptionsFit) {
    enterTopic();
    const engine::ui::Rect screen{{0, 0}, {1280, 720}};
    for (const char* page : {"NormalPanel", "ShowPanel", "PhotoPanel"}) {
        SCOPED_TRACE(page);
        std::vector<Node*> buttons;
        widget(page)->forEachInTree([&](Node& n) {
            if (n.getComponent<OnButtonPressed>())
                buttons.push_back(&n);
        });
        EXPECT_FALSE(buttons.empty());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const auto r = buttons[i]->getComponent<engine::ui::RectTransform>()->screenRect();
            EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max())) << buttons[i]->name();
            for (std::size_t j = 0; j < i; ++j) {
                // The two music buttons share a place: only one of them is ever shown.
                if (buttons[i]->name().find("Music") != std::string::npos &&
                    buttons[j]->name().find("Music") != std::string::npos)
                    continue;
                const auto o = buttons[j]->getComponent<engine::ui::RectTransform>()->screenRect();
                const auto overlap = r.intersect(o);
                EXPECT_TRUE(overlap.size.x <= 0 || overlap.size.y <= 0)
                    << buttons[i]->name() << " covers " << buttons[j]->name();
            }
            for (Node* child : buttons[i]->children()) {
                auto* text = child->getComponent<engine::ui::Text>();
                auto* caption = child->getComponent<UI_Language>();
                if (!text || !caption)
                    continue;
                const float room = child->getComponent<engine::ui::RectTransform>()->size().x;
                for (const std::string& words : {caption->ChineseName, caption->EnglishName}) {
                    text->setText(words);
                    EXPECT_LE(text->preferredWidth(), room) << words;
                }
            }
        }
    }
}

TEST_P(TopicScene, TheStoryKeepsItsWholeLengthWhenTheScreenChanges) {
    enterTopic();
    if (!widget("NarrateText") || !widget("NarrateBtn"))
        GTEST_SKIP() << code << " tells its story in pictures";
    floatGlobe();
    engine::Vec2 at;
    const std::string key = frontObject(at);
    ASSERT_FALSE(key.empty());
    tapScreen(at);
    if (!topic.target())
        GTEST_SKIP() << code << "'s objects open links instead";
    tapWidget("NarrateBtn");
    ASSERT_TRUE(widget("TextContentPanel")->activeInHierarchy());
    auto* text = widget("NarrateText")->getComponent<engine::ui::Text>();
    auto* textRect = widget("NarrateText")->getComponent<engine::ui::RectTransform>();
    auto* content = widget("NarrateContent")->getComponent<engine::ui::RectTransform>();
    ASSERT_FALSE(text->text().empty());
    // Turned, resized, and back: the scrolled text is as long as its lines at each size.
    for (const engine::Vec2 screen :
         {engine::Vec2{720, 1560}, {800, 600}, {1024, 768}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        app.engine().input().setScreenSize(screen);
        steps(1);
        const float needed = text->preferredHeight();
        EXPECT_NEAR(textRect->size().y, needed, 0.01f);
        EXPECT_NEAR(content->size().y, needed, 0.01f);
    }
}

TEST_P(TopicScene, EveryObjectsNamesShowWholeOnEverySupportedScreen) {
    enterTopic();
    auto& fonts = app.engine().service<engine::FontLibrary>();
    const TopicContent& content = topic.content();
    for (const engine::Vec2 screen :
         {engine::Vec2{1280, 720}, {1024, 768}, {800, 600}, {720, 1560}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        app.engine().input().setScreenSize(screen);
        steps(1);
        for (const auto& [suffix, names] : {std::pair{"ChinesenameText", &content.ChineseNames},
                                            std::pair{"EnglishnameText", &content.EnglishNames}}) {
            auto* text = widget(suffix)->getComponent<engine::ui::Text>();
            for (const auto& [key, name] : *names) {
                text->setText(name);
                EXPECT_TRUE(showsWhole(*text, fonts)) << suffix << ": " << name;
            }
        }
    }
}

struct Dinosaurs : TopicRun {
    Dinosaurs() : TopicRun("KL") {}
};

TEST_F(Dinosaurs, EveryCreatureCallsOnceWithClipsItHasThenIdles) {
    enterTopic();
    floatGlobe();
    std::size_t calling = 0;
    for (const std::string& key : keys()) {
        SCOPED_TRACE(key);
        Node* creature = topic.find(key);
        auto* ani = creature->getComponent<KLAni>();
        ASSERT_NE(ani, nullptr);
        ASSERT_FALSE(ani->CallAniList.empty());
        ASSERT_FALSE(ani->IdleAniList.empty());
        ASSERT_GT(creature->childCount(), 0u);
        const Node& body = creature->child(0);
        auto* legacy = body.getComponent<engine::Animation>();
        auto* animator = body.getComponent<engine::Animator>();
        ASSERT_TRUE(legacy || animator) << "the first child carries no animation";
        for (const auto* list : {&ani->IdleAniList, &ani->CallAniList})
            for (const std::string& clip : *list)
                EXPECT_TRUE(legacy ? legacy->clip(clip) != nullptr
                                   : animator->controller().clip(clip) != nullptr)
                    << clip;
        const auto* playing = legacy ? legacy->currentClip() : animator->currentClip();
        if (playing && playing->name == ani->CallAniList.front())
            ++calling;
    }
    EXPECT_EQ(calling, keys().size());
    steps(200);  // past the call
    for (const std::string& key : keys()) {
        const Node& body = topic.find(key)->child(0);
        auto* legacy = body.getComponent<engine::Animation>();
        const auto* playing =
            legacy ? legacy->currentClip() : body.getComponent<engine::Animator>()->currentClip();
        ASSERT_NE(playing, nullptr) << key;
        EXPECT_NE(playing->name, "Call") << key;
    }
}

struct Countries : TopicRun {
    Countries() : TopicRun("SJ") {}
};

TEST_F(Countries, LabelsShowOnlyOnTheCountriesThatFaceTheCamera) {
    enterTopic();
    floatGlobe();
    std::size_t shown = 0;
    for (const std::string& key : keys()) {
        Node* country = topic.find(key);
        ASSERT_GT(country->childCount(), 1u) << key;
        const bool labelShown = country->child(0).activeSelf();
        EXPECT_EQ(labelShown, facingAngle(*country) < 20.0f) << key;
        shown += labelShown;
    }
    // The globe turns its view point to the camera, so some labels are there to read.
    EXPECT_GT(shown, 0u);
    EXPECT_LT(shown, keys().size());
}

struct GlobeStyles : TopicRun {
    GlobeStyles() : TopicRun("JQ") {}
};

TEST_F(GlobeStyles, EachStyleFloatsItsOwnMapAndLooksOnlyForItsOwnTargets) {
    struct Style {
        int variant;
        const char* map;
        const char* armed;    // a target of its globe
        const char* unarmed;  // one of the other globe
    };
    const Style styles[] = {
        {0, "Earth", "1", "15"}, {1, "Earth1", "15", "1"}, {2, "Earth2", "14", "28"}};
    auto& prefs = app.engine().service<engine::Preferences>();
    auto* scripted = app.scriptedTracker();
    for (const Style& style : styles) {
        SCOPED_TRACE(style.map);
        prefs.setInt("Earth", style.variant);
        if (style.variant == 0) {
            enterTopic();
        } else {
            EventArgsExample args;
            args.notification = code;
            Scene_Manager::GetInstance().SendMsg(BranchID_SenceManager::LoadScene, args);
            ASSERT_TRUE(stepUntil([&] { return sceneName() == code && widget("NormalPanel"); }));
            steps(2);
        }
        const auto& armed = app.ar().objectTracker().armedTrackables();
        ASSERT_TRUE(armed.has_value());
        EXPECT_EQ(armed->size(), 14u);
        EXPECT_EQ(scripted->searchedTrackables(), armed);

        // The other globe's target is not looked for; the style's own is found.
        scripted->setFound(style.unarmed, {{0, 0, 0.6f}, {}});
        steps(2);
        EXPECT_TRUE(widget("Quan")->activeSelf());
        scripted->setFound(style.armed, {{0, 0, 0.6f}, {}});
        steps(2);
        EXPECT_FALSE(widget("Quan")->activeSelf());
        EXPECT_EQ(topic.mode(), kCameraMode);

        tapWidget("EnterBtn");
        const Node* earth = member("Earth");
        EXPECT_EQ(earth->child(0).getComponent<engine::MeshRenderer>()->material().name, style.map);
        scripted->setAllLost();
        tapWidget("NormalExitBtn");
        ASSERT_TRUE(stepUntil([&] { return sceneName() == "Choose"; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Packaged, TopicScene, ::testing::ValuesIn(familyCodes()),
                         [](const auto& info) { return info.param; });

}  // namespace
