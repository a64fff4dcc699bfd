#pragma once

#include "ShellFixture.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameControl.h"
#include "app/shell/SceneControl.h"
#include "app/shell/SceneLoadPlane.h"
#include "app/shell/UI_Manager.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The shell's own scenes built in code: a start scene with the audio root and the global
// control, the loading scene with its controller, the "Load" plane and an empty target.
struct StartupFixture : ShellFixture {
    std::function<float(int)> targetPace;  // how the target scene loads; ready at once if empty

    void SetUp() override {
        ShellFixture::SetUp();
        wav("Sources/BGM.wav", 30.0);
        wav("Sources/Effect.wav", 0.1);
        asset("File/Json/UIPlanes.json", R"({"UIPlanes":[{"Plane":"Load","Path":"UI/Load"}]})");
        eng->templates().add("UI/Load", [](engine::Node& root) {
            root.addComponent<globelens::SceneLoadPlane>();
            auto& bar = root.createChild("LoadSlider");
            bar.addComponent<globelens::UI_Base>();
            bar.addComponent<engine::ui::Slider>();
        });
        eng->scenes().add("Start", [](engine::Scene& s) {
            s.createNode("Audios").addComponent<globelens::AudioBase>();
            auto& game = s.createNode("Game");
            auto& tip = game.createChild("Tip");
            tip.addComponent<engine::ui::Text>();
            tip.setActive(false);
            game.addComponent<globelens::GameControl>().tip = &tip;
        });
        eng->scenes().add("Load", [](engine::Scene& s) {
            s.createNode("UIRoot");
            s.createNode("SceneControl").addComponent<globelens::SceneControl>();
        });
        eng->scenes().add(
            "Main", [](engine::Scene& s) { s.createNode("MainMarker"); },
            [this](int frames) { return targetPace ? targetPace(frames) : 1.0f; });
    }

    void boot() {
        eng->loadScene("Start");
        eng->step();
    }
    globelens::GameControl& control() { return *globelens::GameControl::find(); }
    engine::AudioSource* channel(const char* name) {
        return globelens::AudioManager::GetInstance().channel(name);
    }
    std::string sceneName() { return eng->activeScene()->name(); }
    float bar() {
        engine::Node* n = globelens::UI_Manager::GetInstance().GetGameObject("LoadSlider");
        return n ? n->getComponent<engine::ui::Slider>()->value() : -1.0f;
    }
};
