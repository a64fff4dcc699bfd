#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/scenedata/ComponentFactory.h"
#include "engine/scenedata/SceneDataError.h"
#include "engine/scenedata/SceneDataLoader.h"
#include "engine/scenedata/UiComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using engine::scenedata::SceneDataError;
using namespace engine::ui;

namespace {

// An app-style component with public fields, as a language switch has.
class Caption : public engine::Component {
  public:
    std::string ChineseName;
    std::string EnglishName;
    engine::WeakRef<Node> tip;
    std::string seenAtCreate;

  protected:
    void onCreate() override { seenAtCreate = ChineseName; }
};

struct SceneDataTest : ::testing::Test {
    engine::Engine eng;
    std::shared_ptr<engine::scenedata::ComponentFactory> factory =
        std::make_shared<engine::scenedata::ComponentFactory>();
    engine::scenedata::SceneDataLoader loader{
        std::make_shared<engine::Resources>(SCENEDATA_TEST_ASSETS), factory};

    SceneDataTest() {
        engine::scenedata::registerUiComponents(*factory);
        factory->add<Caption>("Caption")
            .field("ChineseName", &Caption::ChineseName)
            .field("EnglishName", &Caption::EnglishName)
            .field("tip", &Caption::tip);
        loader.install(eng);
    }

    static Node* at(Node* n, std::initializer_list<const char*> path) {
        for (const char* name : path) {
            if (!n)
                return nullptr;
            n = n->findChild(name);
        }
        return n;
    }
};

TEST_F(SceneDataTest, SceneFileBuildsNodesTransformsComponentsAndReferences) {
    EXPECT_EQ(loader.sceneNames(), (std::vector<std::string>{"JQ", "KL", "Menu"}));
    eng.loadScene("Menu");
    eng.step();

    Node* camera = eng.find("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(engine::nearlyEqual(camera->transform().localPosition(), {0, 1, -10}));
    EXPECT_TRUE(engine::nearlyEqual(camera->transform().localEulerAngles(), {10, 0, 0}));
    EXPECT_TRUE(engine::nearlyEqual(camera->transform().localScale(), {2, 2, 2}));

    Node* root = eng.find("UIRoot");
    ASSERT_NE(root, nullptr);
    auto* canvas = root->getComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->referenceResolution(), (Vec2{1280, 720}));
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight(), 1);

    Node* panel = at(root, {"SetPanel"});
    ASSERT_NE(panel, nullptr);
    auto* panelRect = panel->getComponent<RectTransform>();
    EXPECT_EQ(panelRect->anchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(panelRect->sizeDelta(), (Vec2{-40, -40}));
    EXPECT_EQ(panelRect->pivot(), (Vec2{0.5f, 0.5f}));  // not written: the default
    EXPECT_EQ(panel->getComponent<Image>()->color(), (engine::Color{0x20, 0x30, 0x40, 0x80}));

    Node* toggleNode = at(panel, {"MusicToggle"});
    auto* toggle = toggleNode->getComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn());
    Node* check = at(toggleNode, {"Check"});
    EXPECT_EQ(toggle->graphic(), check->getComponent<Image>());
    EXPECT_EQ(check->getComponent<Image>()->picture(), "Pictures/Check");
    auto* caption = toggleNode->getComponent<Caption>();
    EXPECT_EQ(caption->EnglishName, "Music");
    EXPECT_EQ(caption->seenAtCreate, "音乐");  // fields are in place before the hooks run
    EXPECT_EQ(caption->tip.get(), at(panel, {"Tip"}));

    auto* slider = at(panel, {"LoadSlider"})->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 40);  // range first, whatever the order written
    EXPECT_TRUE(slider->wholeNumbers());
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.4f);

    auto* list = at(panel, {"LanguageDropdown"})->getComponent<Dropdown>();
    EXPECT_EQ(list->options(), (std::vector<std::string>{"中文", "English"}));
    EXPECT_EQ(list->value(), 1);
    EXPECT_EQ(at(panel, {"LanguageDropdown", "Label"})->getComponent<Text>()->text(), "English");

    Node* tip = at(panel, {"Tip"});
    EXPECT_FALSE(tip->activeSelf());
    auto* text = tip->getComponent<Text>();
    EXPECT_EQ(text->text(), "设置");
    EXPECT_EQ(text->fontSize(), 28);
    EXPECT_EQ(text->alignment(), engine::TextAlign::Center);
    EXPECT_EQ(text->color(), (engine::Color{255, 0, 0, 255}));
    EXPECT_FALSE(text->enabled());
}

TEST_F(SceneDataTest, OneShapeMakesManyScenesAndPlanes) {
    eng.loadScene("KL");
    eng.step();
    Node* control = eng.find("KLControl");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getComponent<Caption>()->ChineseName, "KL");
    EXPECT_NE(at(eng.find("KLARObjs"), {"KLEarth"}), nullptr);
    EXPECT_EQ(eng.find("JQControl"), nullptr);

    Node& jq = eng.instantiate("UI/Panels/JQ", eng.find("UIRoot"));
    EXPECT_EQ(jq.name(), "JQ");
    EXPECT_FALSE(jq.activeSelf());  // instantiated inactive, as always
    jq.setActive(true);
    Node* show = at(&jq, {"JQShowPanel"});
    ASSERT_NE(show, nullptr);
    // The included button keeps its own layout and takes the including node's override.
    Node* exit = at(show, {"JQShowExitBtn"});
    ASSERT_NE(exit, nullptr);
    auto* rect = exit->getComponent<RectTransform>();
    EXPECT_EQ(rect->pivot(), (Vec2{1, 1}));
    EXPECT_EQ(rect->sizeDelta(), (Vec2{120, 48}));
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{-20, -20}));
    EXPECT_EQ(exit->getComponent<Image>()->picture(), "Pictures/Button");
    Node* label = at(exit, {"Label"});
    EXPECT_EQ(label->getComponent<Text>()->text(), "返回");
    EXPECT_FALSE(label->getComponent<Text>()->raycastTarget());
    // A reference from the including file into the included tree.
    EXPECT_EQ(show->getComponent<Caption>()->tip.get(), label);
    // Parameter values are escaped into the JSON text.
    EXPECT_EQ(at(show, {"JQNarrateText"})->getComponent<Text>()->text(), "JQ says \"hello\"");

    Node& kl = eng.instantiate("UI/Panels/KL");
    EXPECT_NE(at(&kl, {"KLShowPanel", "KLShowExitBtn", "Label"}), nullptr);
    EXPECT_THROW(eng.instantiate("UI/Panels/XX"), std::runtime_error);
}

TEST_F(SceneDataTest, ParametersAreSubstitutedEverywhereAndDollarsCanBeKept) {
    Node& root = eng.createNode("T");
    loader.buildTemplateFromText(
        R"({"root": {"children": [{"name": "${N}Panel", "active": ${ON},
             "components": [{"type": "Text", "text": "${Q} costs $5, $${Q}", "fontSize": ${SIZE}}]}]}})",
        "Templates/T", root, {{"N", "JQ"}, {"ON", "false"}, {"SIZE", "30"}, {"Q", "say \"hi\"\\"}});
    Node* panel = root.findChild("JQPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->getComponent<Text>()->text(), "say \"hi\"\\ costs $5, ${Q}");
    EXPECT_EQ(panel->getComponent<Text>()->fontSize(), 30);
}

TEST_F(SceneDataTest, ErrorsNameTheFileTheNodeAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    const auto panel = [](const char* inside) {
        return std::string(R"({"root": {"children": [{"name": "Panel", )") + inside + "}]}}";
    };
    const std::string texts[] = {
        panel(R"("components": [{"type": "Togle"}])"),
        panel(R"("components": [{"type": "Toggle", "isOnn": true}])"),
        panel(R"("components": [{"type": "Toggle", "isOn": "yes"}])"),
        panel(R"("components": [{"type": "Toggle", "graphic": "Panel/Chek"}],
                 "children": [{"name": "Check"}])"),
        panel(R"("components": [{"type": "Toggle", "graphic": "Panel/Check"}],
                 "children": [{"name": "Check"}, {"name": "Check"}])"),
        panel(R"("components": [{"type": "Toggle", "graphic": "Panel/Plain"}],
                 "children": [{"name": "Plain"}])"),
        panel(R"("components": [{"type": "Text", "alignment": "Middle"}])"),
        panel(R"("childs": [])"),
        panel(R"("rect": {"size": [1, 2]})"),
        panel(R"("rect": {"pivot": [1]})"),
        panel(R"("children": {"name": "X"})"),
        panel(R"("children": [{"active": true}])"),
        panel(R"("include": "UI/Broken")"),
        panel(R"("include": "UI/Nothing")"),
        R"({"root": {"name": "Main"}})",
        R"({"rot": {}})",
        R"({"root": {"components": [{"type": "Text", "text": "${CODE}"}]}})",
        R"({"root": {)",
    };
    const char* messages[] = {
        R"(Templates/T: node "T/Panel": unknown component type "Togle")",
        R"(Templates/T: node "T/Panel": component "Toggle" has no field "isOnn")",
        R"(Templates/T: node "T/Panel": Toggle.isOn: expected true or false, found a string)",
        R"(Templates/T: node "T/Panel": Toggle.graphic: reference "Panel/Chek" names no node: "Panel" has no child "Chek")",
        R"(Templates/T: node "T/Panel": Toggle.graphic: reference "Panel/Check" names no node: "Panel" has 2 children named "Check")",
        R"(Templates/T: node "T/Panel": Toggle.graphic: reference "Panel/Plain" has no engine::ui::Graphic)",
        R"(Templates/T: node "T/Panel": Text.alignment: "Middle" is not one of "Left", "Center", "Right")",
        R"(Templates/T: node "T/Panel": unknown member "childs")",
        R"(Templates/T: node "T/Panel": rect has no field "size")",
        R"(Templates/T: node "T/Panel": rect.pivot: expected [x, y])",
        R"(Templates/T: node "T/Panel": root.children[0].children is an object, expected an array)",
        R"(Templates/T: node "T/Panel": a node has no name ("name": a non-empty string))",
        R"(UI/Broken: node "T/Panel/Label": unknown component type "Txt" (included from Templates/T at node "T/Panel"))",
        R"(Templates/T: node "T/Panel": "UI/Nothing" is not in the package)",
        R"(Templates/T: node "T": a template's root takes its name and active flag from where it is instantiated; "name" is not allowed here)",
        R"(Templates/T: unknown member "rot")",
        R"(Templates/T: no value for ${CODE} (no parameters given))",
        "Templates/T: malformed JSON",
    };
    static_assert(std::size(texts) == std::size(messages));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i]);
        Node& root = eng.createNode("T");
        try {
            loader.buildTemplateFromText(texts[i], "Templates/T", root);
            ADD_FAILURE() << "no error";
        } catch (const SceneDataError& e) {
            const std::string what = e.what();
            if (i + 1 == std::size(texts))
                EXPECT_TRUE(what.starts_with(messages[i])) << what;
            else
                EXPECT_EQ(what, messages[i]);
        }
        eng.destroy(root);
    }
}

TEST_F(SceneDataTest, SceneErrorsAndCycles) {
    engine::Scene scene(eng, "S");
    try {
        loader.buildSceneFromText(
            R"({"nodes": [{"name": "A", "components": [{"type": "Toggle", "graphic": "B/X"}]}]})",
            "Scenes/S", scene);
        ADD_FAILURE() << "no error";
    } catch (const SceneDataError& e) {
        EXPECT_STREQ(
            e.what(),
            R"(Scenes/S: node "A": Toggle.graphic: reference "B/X" names no node: the scene has no root "B")");
    }
    try {
        loader.buildScene("Nowhere", scene);
        ADD_FAILURE() << "no error";
    } catch (const SceneDataError& e) {
        EXPECT_STREQ(e.what(), "Scenes/Nowhere: the scene file is not in the package");
    }
    Node& root = eng.createNode("Loop");
    try {
        loader.buildTemplate("UI/Loop", root);
        ADD_FAILURE() << "no error";
    } catch (const SceneDataError& e) {
        EXPECT_NE(std::string(e.what()).find("nest more than 16 deep"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(loader.buildTemplate("UI/Nothing", root));
}

}  // namespace
