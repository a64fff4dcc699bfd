#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/media/FontLibrary.h"
#include "engine/render/CameraBackdrop.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/CameraIntrinsics.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Scene3d.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FontTextMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

// The scenes the benchmarks draw at 1280 x 720, built in code with the packaged art: a
// settings-like UI plane of about thirty widgets, and a globe with ten objects around it.
namespace bench {

using engine::Node;
using engine::Vec2;

inline void services(engine::Engine& eng) {
    eng.addSystem(std::make_shared<engine::ui::UiSystem>());
    engine::addScene3dSystems(eng);
    auto fonts = std::make_shared<engine::FontLibrary>();
    eng.provide(fonts);
    eng.provide<engine::ui::TextMeasurer>(std::make_shared<engine::ui::FontTextMeasurer>(fonts));
    eng.provide(std::make_shared<engine::Resources>(GLOBELENS_ASSETS_DIR));
    eng.input().setScreenSize({1280, 720});
}

inline Node& rect(Node& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Node& n = parent.createChild(name);
    auto& rt = n.addComponent<engine::ui::RectTransform>();
    rt.setAnchors(anchor, anchor);
    rt.setAnchoredPosition(pos);
    rt.setSizeDelta(size);
    return n;
}

inline engine::ui::Image& image(Node& n, const std::string& picture,
                                engine::Color c = {255, 255, 255, 255}) {
    auto& i = n.addComponent<engine::ui::Image>();
    i.setPicture(picture);
    i.setColor(c);
    return i;
}

inline engine::ui::Text& label(Node& parent, const std::string& text, int size,
                               engine::Color c = {36, 48, 66, 255}) {
    Node& n = parent.createChild("Label");
    auto& rt = n.addComponent<engine::ui::RectTransform>();
    rt.setAnchors({0, 0}, {1, 1});
    rt.setSizeDelta({-24, 0});
    auto& t = n.addComponent<engine::ui::Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(c);
    t.setAlignment(engine::TextAlign::Center);
    t.setVerticalAlignment(engine::ui::VerticalAlign::Middle);
    t.setRaycastTarget(false);
    return t;
}

inline Node& canvas(engine::Engine& eng) {
    Node& root = eng.createNode("UIRoot");
    auto& c = root.addComponent<engine::ui::Canvas>();
    c.setReferenceResolution({1280, 720});
    c.setMatchWidthOrHeight(0.5f);
    return root;
}

inline Node& button(Node& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                    const std::string& text, const std::string& art = "UI/Art/Button") {
    Node& b = rect(parent, name, anchor, pos, {220, 80});
    image(b, art);
    const bool light = art == "UI/Art/ButtonLight";
    label(b, text, 28, light ? engine::Color{36, 48, 66, 255} : engine::Color{255, 255, 255, 255});
    return b;
}

// A settings plane: a panel with switches, a language list, a slider, a text input, a scrolled
// text, and a row of buttons; thirty-odd widgets.
inline void settingsPlane(engine::Engine& eng) {
    Node& root = canvas(eng);
    Node& title = rect(root, "Title", {0.5f, 1}, {0, -60}, {800, 70});
    label(title, "地球仪探索 GlobeLens", 44, {255, 255, 255, 255});
    Node& panel = rect(root, "SetPanel", {0.5f, 0.5f}, {0, -10}, {760, 520});
    image(panel, "UI/Art/Panel");
    const char* rows[] = {"背景音乐 Music", "音效 Sound effects"};
    for (int i = 0; i < 2; ++i) {
        Node& row = rect(panel, std::string("Row") + std::to_string(i), {0, 1},
                         {250, -70.0f - 80 * i}, {380, 60});
        label(row, rows[i], 28).setAlignment(engine::TextAlign::Left);
        Node& t = rect(panel, std::string("Toggle") + std::to_string(i), {1, 1},
                       {-110, -70.0f - 80 * i}, {112, 64});
        image(t, "UI/Art/ToggleOff");
        Node& on = rect(t, "On", {0.5f, 0.5f}, {0, 0}, {112, 64});
        auto& onImage = image(on, "UI/Art/ToggleOn");
        auto& toggle = t.addComponent<engine::ui::Toggle>();
        toggle.setGraphic(&onImage);
        toggle.setIsOn(i == 0);
    }
    Node& list = rect(panel, "LanguageDropdown", {0, 1}, {250, -230}, {380, 64});
    image(list, "UI/Art/InputField");
    auto& caption = label(list, "", 28);
    caption.setAlignment(engine::TextAlign::Left);
    auto& dropdown = list.addComponent<engine::ui::Dropdown>();
    dropdown.setOptions({"中文", "English"});
    dropdown.setCaptionText(&caption);
    Node& track = rect(panel, "Volume", {0, 1}, {250, -300}, {380, 24});
    image(track, "UI/Art/SliderTrack");
    Node& fill = track.createChild("Fill");
    auto& frt = fill.addComponent<engine::ui::RectTransform>();
    frt.setAnchors({0, 0}, {0, 1});
    frt.setPivot({0, 0.5f});
    frt.setSizeDelta({0, 0});
    image(fill, "UI/Art/SliderFill");
    auto& slider = track.addComponent<engine::ui::Slider>();
    slider.setFillRect(&frt);
    slider.setValue(0.6f);
    Node& input = rect(panel, "CityInput", {0, 1}, {250, -370}, {380, 64});
    image(input, "UI/Art/InputField");
    auto& inputText = label(input, "", 28);
    inputText.setAlignment(engine::TextAlign::Left);
    auto& field = input.addComponent<engine::ui::InputField>();
    field.setTextComponent(&inputText);
    field.setPlaceholder("输入城市名称");
    Node& view = rect(panel, "Agreement", {1, 1}, {-165, -310}, {270, 170});
    image(view, "", {235, 240, 247, 255});
    view.addComponent<engine::ui::RectMask>();
    Node& content = view.createChild("Content");
    auto& crt = content.addComponent<engine::ui::RectTransform>();
    crt.setAnchors({0, 1}, {1, 1});
    crt.setPivot({0.5f, 1});
    crt.setSizeDelta({-20, 400});
    auto& text = content.addComponent<engine::ui::Text>();
    text.setFontSize(20);
    text.setText(
        "欢迎使用地球仪探索。请在使用前阅读用户协议与隐私政策。我们只在本机保存你的设置，"
        "不收集个人信息。Welcome! Please read the user agreement and the privacy policy.");
    auto& scroll = view.addComponent<engine::ui::ScrollView>();
    scroll.setContent(&crt);
    scroll.setHorizontal(false);
    const char* buttons[] = {"隐私政策", "用户协议", "退出"};
    for (int i = 0; i < 3; ++i)
        button(panel, std::string("Btn") + std::to_string(i), {0.5f, 0}, {-240.0f + 240 * i, 70},
               buttons[i], i == 2 ? "UI/Art/ButtonWarm" : "UI/Art/Button");
    button(root, "MainStartBtn", {1, 0}, {-150, 70}, "开始 Start");
    button(root, "MainReturnBtn", {0, 0}, {150, 70}, "返回", "UI/Art/ButtonLight");
}

// The globe at the fixed view's distance with ten picture cards and shapes around it, and the
// topic page's buttons.
inline void globeScene(engine::Engine& eng) {
    Node& cam = eng.createNode("Main Camera");
    auto& camera = cam.addComponent<engine::Camera>();
    camera.setTaggedMain(true);
    const float d = 0.3575f / std::tan(30.0f * 0.017453292f);
    Node& earth = eng.createNode("JQEarth");
    earth.transform().setLocalPosition({0, 0, d});
    earth.transform().setLocalEulerAngles({0, -100, 0});
    earth.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    auto& globe = earth.addComponent<engine::MeshRenderer>(
        engine::MeshRef::of(engine::PrimitiveMesh::Sphere));
    globe.setMaterial({"Earth", "Art/Globe/Earth", {1, 1, 1, 1}});
    globe.setOccludes(true);
    const char* cards[] = {"Tyrannosaurus", "Triceratops",    "Stegosaurus", "Brachiosaurus",
                           "Velociraptor",  "Ankylosaurus",   "Diplodocus",  "Mamenchisaurus",
                           "Spinosaurus",   "Sinosauropteryx"};
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) / 10 * 6.2831853f;
        Node& n = eng.createNode(cards[i]);
        n.transform().setLocalPosition({0.33f * std::cos(a), 0.26f * std::sin(a), d - 0.1f});
        n.transform().setLocalScale({0.064f, 0.08f, 0.064f});
        auto& r = n.addComponent<engine::MeshRenderer>(engine::MeshRef::of(
            i % 5 == 4 ? engine::PrimitiveMesh::Cube : engine::PrimitiveMesh::Quad));
        r.setMaterial({"Card", std::string("UI/Art/Cards/KL/") + cards[i], {1, 1, 1, 1}});
    }
    Node& root = canvas(eng);
    button(root, "KLNormalExitBtn", {0, 1}, {150, -70}, "返回", "UI/Art/ButtonLight");
    button(root, "KLEnterBtn", {1, 0}, {-150, 70}, "无卡模式");
    Node& tip = rect(root, "KLQuan", {0.5f, 0}, {0, 60}, {560, 64});
    image(tip, "UI/Art/PanelDark");
    label(tip, "把摄像头对准地球仪", 28, {255, 255, 255, 255});
}

// The camera topic: a 640 x 480 camera picture behind a see-through globe held close, so that
// it fills the view and hides the cards on its far side, with sixteen cards standing on it
// (some behind it, some across its outline, cut there) and the topic page's buttons. The
// globe's stand is "Earth"; the camera picture comes from the benchmark.
inline engine::CameraBackdrop& cameraGlobeScene(engine::Engine& eng) {
    Node& cam = eng.createNode("ARCamera");
    auto& camera = cam.addComponent<engine::Camera>();
    camera.setTaggedMain(true);
    camera.setNearClip(0.01f);
    camera.setPictureIntrinsics({{640, 480}, 554.3f, 554.3f, 319.5f, 239.5f});
    auto& backdrop = cam.addComponent<engine::CameraBackdrop>();
    Node& earth = eng.createNode("Earth");
    earth.transform().setLocalPosition({0.12f, 0, 0.75f});
    Node& sphere = earth.createChild("Globe");
    sphere.transform().setLocalScale({0.6f, 0.6f, 0.6f});
    auto& globe = sphere.addComponent<engine::MeshRenderer>(
        engine::MeshRef::of(engine::PrimitiveMesh::Sphere));
    globe.setMaterial({"Mask", "Art/Globe/Mask", {1, 1, 1, 1}});
    globe.setOccludes(true);
    const char* cards[] = {"AngkorWat",   "BurjKhalifa",     "ChichenItza",      "Colosseum",
                           "EiffelTower", "ForbiddenCity",   "GoldenGateBridge", "GreatPyramid",
                           "GreatWall",   "LeaningTower",    "MachuPicchu",      "PotalaPalace",
                           "SaintBasil",  "StatueOfLiberty", "SydneyOperaHouse", "TajMahal"};
    for (int i = 0; i < 16; ++i) {
        // Four rings of four, standing a little off the surface.
        const float lat = (-45.0f + 30.0f * static_cast<float>(i / 4)) * 0.017453292f;
        const float lon = (22.0f * static_cast<float>(i / 4) + 90.0f * (i % 4)) * 0.017453292f;
        const engine::Vec3 out{std::cos(lat) * std::sin(lon), std::sin(lat),
                               -std::cos(lat) * std::cos(lon)};
        Node& n = earth.createChild(cards[i]);
        n.transform().setLocalPosition(out * 0.33f);
        n.transform().setLocalScale({0.1f, 0.12f, 0.1f});
        n.addComponent<engine::MeshRenderer>(engine::MeshRef::of(engine::PrimitiveMesh::Quad))
            .setMaterial({"Card", std::string("UI/Art/Cards/JZ/") + cards[i], {1, 1, 1, 1}});
    }
    Node& root = canvas(eng);
    button(root, "JZNormalExitBtn", {0, 1}, {150, -70}, "返回", "UI/Art/ButtonLight");
    button(root, "JZEnterBtn", {1, 0}, {-150, 70}, "无卡模式");
    return backdrop;
}

}  // namespace bench
