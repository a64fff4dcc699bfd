#pragma once

#include <functional>
#include <string>

#include "ShellFixture.h"
#include "app/core/BranchIds.h"
#include "app/input/OnButtonPressed.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameControl.h"
#include "app/shell/UI_Manager.h"
#include "common/NormalVector.h"
#include "common/TopicScene.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/media/FontLibrary.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/FontTextMeasurer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ScriptedBackend.h"

// A topic scene built in code for one topic: its five members, two tappable objects "A" and
// "B" with show objects (A with a NormalVector), the plane with every named widget, the audio
// root and the global control, and clips of known lengths.
// The global control without its first scene change: the topic scene is the whole world here.
struct StayingGameControl : globelens::GameControl {
  protected:
    void onStart() override {}
};

// What a topic world needs that does not depend on the topic's types.
struct TopicWorldBase : ShellFixture {
    std::string code;
    std::shared_ptr<tracker::ScriptedBackend> backend =
        std::make_shared<tracker::ScriptedBackend>();
    engine::Node* anchor = nullptr;
    std::function<engine::Node*(const char*)> memberOf;
    std::function<void(globelens::TopicBranch, globelens::EventArgsExample&)> sendOf;

    std::string n(const char* suffix) const { return code + suffix; }
    engine::Node* member(const char* suffix) { return memberOf(suffix); }
    engine::Node* widget(const char* suffix) {
        return globelens::UI_Manager::GetInstance().GetGameObject(n(suffix));
    }
    void send(globelens::TopicBranch branch, std::optional<std::string> text = std::nullopt) {
        args.notification = std::move(text);
        sendOf(branch, args);
    }
    void found() {
        globelens::EventArgsEarth earth;
        anchor->setActive(true);
        earth.Earth = anchor;
        sendOf(globelens::TopicBranch::CameraCheck, earth);
    }
    void press(const char* suffix) {
        engine::Node* node = widget(suffix);
        ASSERT_NE(node, nullptr) << n(suffix);
        node->getComponent<globelens::OnButtonPressed>()->PointerDown();
    }
    std::string text(const char* suffix) {
        return widget(suffix)->getComponent<engine::ui::Text>()->text();
    }
    static bool shown(engine::Node* node) { return node && node->activeSelf(); }
    bool cameraOn() { return member("ARCamera")->getComponent<tracker::ArCamera>()->enabled(); }
    std::string globeMaterial() {
        return member("Earth")->child(0).getComponent<engine::MeshRenderer>()->material().name;
    }
    // The clip the topic's channel is playing, as "A/3", or "".
    std::string clip() {
        auto* channel = globelens::AudioManager::GetInstance().channel(code);
        if (!channel || !channel->clip() || !channel->isPlaying())
            return "";
        const std::string name = channel->clip()->name();
        return name.substr(name.find('/', 8) + 1);
    }
    void buildPlaneWidgets(engine::Node& root) {
        const char* panels[] = {"NormalPanel",    "CheckPanel",       "Quan",       "ShowPanel",
                                "NarrateContent", "TextContentPanel", "PhotoPanel", "PhotoImage"};
        for (const char* p : panels) {
            engine::Node& node = root.createChild(n(p));
            node.addComponent<engine::ui::RectTransform>();
            node.addComponent<globelens::UI_Base>();
        }
        root.findChild(n("PhotoImage"))->addComponent<engine::ui::RawImage>();
        for (const char* t : {"ChinesenameText", "EnglishnameText", "NarrateText"}) {
            engine::Node& node = root.createChild(n(t));
            node.addComponent<engine::ui::RectTransform>().setWidth(400);
            node.addComponent<engine::ui::Text>().setFontSize(20);
            node.addComponent<globelens::UI_Base>();
        }
        const char* buttons[] = {"MusicopenBtn", "MusiccloseBtn", "NormalExitBtn", "EnterBtn",
                                 "ChineseBtn",   "EnglishBtn",    "NarrateBtn",    "CryBtn",
                                 "PhotoBtn",     "ShowExitBtn",   "PhotoExitBtn",  "Photo",
                                 "ShareBtn",     "ShareBtn1",     "ShareBtn2"};
        for (const char* b : buttons)
            root.createChild(n(b)).addComponent<globelens::OnButtonPressed>();
    }
    void setUpWorld(const std::function<void(engine::Scene&)>& scene,
                    const std::function<void(engine::Node&)>& plane);
};

inline void TopicWorldBase::setUpWorld(const std::function<void(engine::Scene&)>& scene,
                                       const std::function<void(engine::Node&)>& plane) {
    auto fonts = std::make_shared<engine::FontLibrary>();
    eng->provide<engine::ui::TextMeasurer>(std::make_shared<engine::ui::FontTextMeasurer>(fonts));
    auto materials = std::make_shared<engine::MaterialLibrary>();
    materials->add({"Mask", "", {1, 1, 1, 0.4f}});
    materials->add({"Earth", "UI/Earth", {}});
    eng->addSystem(materials);
    eng->addSystem(std::make_shared<tracker::ArEngine>(backend));
    asset("File/Json/" + code + ".json",
          R"({")" + code +
              R"(s":[{"index":"A","ChineseName":"甲","EnglishName":"Alpha",)"
              R"("Introduce":"第一个"},{"index":2,"ChineseName":"乙","EnglishName":"Beta",)"
              R"("Introduce":"第二个","extra":true}]})");
    asset("File/Json/UIPlanes.json",
          R"({"UIPlanes":[{"Plane":")" + code + R"(","Path":"UI/Topic"}]})");
    wav("Sources/BGM.wav", 5);
    wav("Sources/Effect.wav", 0.1);
    for (int c : {1, 2, 3, 5})
        wav("Sources/" + code + "/A/" + std::to_string(c) + ".wav", c);
    for (int c : {1, 2, 3})
        wav("Sources/" + code + "/2/" + std::to_string(c) + ".wav", 1);
    eng->templates().add("UI/Topic", [this, plane](engine::Node& root) {
        root.addComponent<engine::ui::RectTransform>();
        plane(root);
        buildPlaneWidgets(root);
    });
    eng->scenes().add("Choose", [](engine::Scene&) {});
    eng->scenes().add("Load", [](engine::Scene&) {});
    eng->scenes().add("Topic", scene);
    eng->loadScene("Topic");
    eng->step();  // activated
    eng->step();  // started: the controller pushed the plane
}

// A topic scene built in code for one topic: its five members, two tappable objects "A" and
// "2" with show objects (A with a NormalVector of (0, 0, 0)), the plane with every named widget,
// the audio root and the global control, and clips whose length is their number in seconds.
template <typename Topic>
struct TopicWorld : TopicWorldBase {
    using Manager = typename Topic::Manager;
    typename Topic::Control* control = nullptr;

    void SetUp() override {
        ShellFixture::SetUp();
        code = std::string(Manager::Code);
        memberOf = [](const char* suffix) { return Manager::GetInstance().member(suffix); };
        sendOf = [](globelens::TopicBranch b, globelens::EventArgsExample& a) {
            Manager::GetInstance().SendMsg(b, a);
        };
        setUpWorld([this](engine::Scene& s) { buildScene(s); },
                   [](engine::Node& root) { root.addComponent<typename Topic::Panel>(); });
    }

    void buildScene(engine::Scene& s) {
        s.createNode("Audios").addComponent<globelens::AudioBase>();
        s.createNode("Game").addComponent<StayingGameControl>();
        s.createNode("UIRoot").addComponent<engine::ui::RectTransform>();
        engine::Node& ctl = s.createNode(code + "Control");
        for (const char* v : {"Variant0", "Variant1", "Variant2"})
            ctl.createChild(v);
        control = &ctl.addComponent<typename Topic::Control>();

        engine::Node& camera = s.createNode(n("ARCamera"));
        camera.addComponent<typename Topic::Base>();
        camera.addComponent<engine::Camera>().setTaggedMain(true);
        camera.addComponent<tracker::ArCamera>();
        camera.transform().setPosition({1, 2, 3});

        engine::Node& objs = s.createNode(n("ARObjs"));
        objs.addComponent<typename Topic::Base>();
        objs.createChild("AObj").addComponent<globelens::NormalVector>().OldAngle = {0, 0, 0};
        objs.createChild("2Obj");
        for (const char* m : {"ARPlane", "ARPos"})
            s.createNode(n(m)).addComponent<typename Topic::Base>();

        engine::Node& globe = s.createNode(n("Earth"));
        globe.addComponent<typename Topic::Base>();
        globe.createChild("Mesh").addComponent<engine::MeshRenderer>();
        globe.createChild("A").addComponent<typename Topic::Obj>();
        globe.transform().setLocalScale({2, 2, 2});

        engine::Node& holder = s.createNode("Holder");
        anchor = &holder.createChild("Anchor");
        anchor->transform().setPosition({0.5f, 0, 1});
        anchor->setActive(false);
    }
};

template <typename M, typename C, typename O, typename P, typename B>
struct TopicTypes {
    using Manager = M;
    using Control = C;
    using Obj = O;
    using Panel = P;
    using Base = B;
};
