/*
 * Checks that a window draws again when something visible changes and rests when nothing does. The
 * fixture opens a window on a dummy video driver, and the test fills it with widgets, a camera and
 * a cube, then lets it settle. A table of small changes is then applied one after another to that
 * same scene, each followed by two steps: the first must draw, the second must not. The changes
 * pile up, so an entry can depend on the state that earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/media/FontLibrary.h"
#include "engine/platform/WindowFrontEnd.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Scene3d.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace {

// Each call makes a new picture object, so setting one on a widget changes both the object and its
// pixels.
std::shared_ptr<const engine::Picture> solid(engine::Color c) {
    auto p = std::make_shared<engine::Picture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            p->set(x, y, c);
    return p;
}

}  // namespace

// A window (SDL's dummy driver, drawn in software) showing one of each widget and a mesh; the
// window draws a frame only when its fingerprint differs from the one last shown.
struct FrameDigestTest : ::testing::Test {
    // Members are initialised in the order they are declared, so the driver is chosen before the
    // engine exists and before the constructor body makes the window. The 1 overwrites a value
    // already in the environment.
    bool driver = setenv("SDL_VIDEODRIVER", "dummy", 1) == 0;
    engine::Engine eng;
    std::unique_ptr<engine::WindowFrontEnd> front;
    Node& root = eng.createNode("UIRoot");
    ui::Canvas& canvas = root.addComponent<ui::Canvas>();

    // Anchors and pivot all sit at the lower left, so `at` is the distance from the parent's
    // lower-left corner to the node's own, in canvas units, y up.
    Node& node(const std::string& name, Node& parent, Vec2 at, Vec2 size) {
        Node& n = parent.createChild(name);
        auto& rt = n.addComponent<ui::RectTransform>();
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setAnchoredPosition(at);
        rt.setSizeDelta(size);
        return n;
    }

    FrameDigestTest() {
        eng.addSystem(std::make_shared<ui::UiSystem>());
        engine::addScene3dSystems(eng);
        engine::WindowOptions o;
        o.title = "test";
        o.width = 640;
        o.height = 400;
        o.paceFrames = false;
        // The window is made after the systems are added and holds on to the engine; being
        // declared after `eng`, it is destroyed before it.
        front = std::make_unique<engine::WindowFrontEnd>(eng, o);
        canvas.setReferenceResolution({640, 400});
    }
};

TEST_F(FrameDigestTest, EveryDrawnPropertyChangedAloneDrawsTheNextFrame) {
    Node& cameraNode = eng.createNode("Main Camera");
    auto& camera = cameraNode.addComponent<engine::Camera>();
    camera.setTaggedMain(true);
    Node& cube = eng.createNode("Cube");
    // Three units ahead of the camera, which stays unturned at the origin, so changes to the cube
    // can be seen.
    cube.transform().setLocalPosition({0, 0, 3});
    auto& mesh =
        cube.addComponent<engine::MeshRenderer>(engine::MeshRef::of(engine::PrimitiveMesh::Cube));
    mesh.setMaterial({"Plain", "", {1, 0.5f, 0.2f, 1}});

    Node& box = node("Box", root, {10, 10}, {100, 50});
    auto& image = box.addComponent<ui::Image>();
    Node& shot = node("Shot", root, {120, 10}, {60, 60});
    auto& raw = shot.addComponent<ui::RawImage>();
    raw.setTexture(solid({200, 0, 0, 255}));
    Node& label = node("Label", root, {10, 80}, {200, 40});
    auto& text = label.addComponent<ui::Text>();
    text.setText("one two three four");

    Node& field = node("Field", root, {10, 130}, {200, 30});
    auto& input = field.addComponent<ui::InputField>();
    Node& fieldText = node("FieldText", field, {0, 0}, {200, 30});
    // The field shows its text through a Text on a child node. Nothing is typed into it, so the
    // placeholder is what a later change can alter on screen.
    input.setTextComponent(&fieldText.addComponent<ui::Text>());
    input.setPlaceholder("city");

    Node& list = node("List", root, {10, 360}, {120, 30});
    list.addComponent<ui::Image>();
    auto& dropdown = list.addComponent<ui::Dropdown>();
    dropdown.setOptions({"中文", "English"});
    // Left open so that the changes to the options and their height have a visible list to act on,
    // until a later entry closes it.
    dropdown.open();

    Node& view = node("View", root, {300, 100}, {200, 150});
    view.addComponent<ui::Image>();
    view.addComponent<ui::RectMask>();
    Node& content = node("Content", view, {0, 0}, {200, 600});
    // Hung from the view's top-left corner: the content is 600 high in a view of 150, which leaves
    // 450 units to scroll.
    content.getComponent<ui::RectTransform>()->setAnchors({0, 1}, {0, 1});
    content.getComponent<ui::RectTransform>()->setPivot({0, 1});
    content.addComponent<ui::Image>().setColor({0, 0, 200, 255});
    auto& scroll = view.addComponent<ui::ScrollView>();
    scroll.setContent(content.getComponent<ui::RectTransform>());
    scroll.setHorizontal(false);

    // The first step draws the new scene and the second finds it unchanged. If that failed, a
    // redraw after a change would prove nothing, hence the assertion that stops the test.
    front->step();
    front->step();
    ASSERT_FALSE(front->renderer().drewLastFrame()) << "a still scene draws once";

    struct Change {
        const char* what;
        // Run only when the loop reaches the entry; building the table changes nothing.
        std::function<void()> make;
    };
    // Order counts here: a node is hidden before it is shown, and the drop-down's entries come
    // before the one that closes it. A new entry must change what is visible at its place in the
    // list.
    const Change changes[] = {
        // The canvases and the widgets' places.
        {"the canvas scale",
         [&] {
             // From 640 x 400 to 800 x 500 both axes give the same ratio, 640 / 800 = 400 / 500 =
             // 0.8, so the scale changes whichever axis the canvas follows.
             canvas.setReferenceResolution({800, 500});
         }},
        {"a node's scale",
         [&] {
             box.transform().setLocalScale({1, 2, 1});
         }},
        {"a rectangle",
         [&] {
             box.getComponent<ui::RectTransform>()->setSizeDelta({90, 50});
         }},
        {"a node hidden", [&] { shot.setActive(false); }},
        {"a node shown", [&] { shot.setActive(true); }},
        {"a graphic made invisible", [&] { image.setVisible(false); }},
        {"a graphic made visible", [&] { image.setVisible(true); }},
        {"a colour",
         [&] {
             image.setColor({0, 255, 0, 255});
         }},
        {"a rect mask", [&] { box.addComponent<ui::RectMask>(); }},
        // Pictures.
        {"an image's picture", [&] { image.setPicture("UI/Missing"); }},
        {"an image keeping its aspect", [&] { image.setPreserveAspect(true); }},
        {"an image's slice border", [&] { image.setSliceBorder(12); }},
        {"a raw image's packaged picture", [&] { raw.setPicture("UI/Missing"); }},
        {"a raw image's picture",
         [&] {
             raw.setTexture(solid({0, 200, 0, 255}));
         }},
        // Texts.
        {"a text", [&] { text.setText("one two three"); }},
        {"a font size", [&] { text.setFontSize(20); }},
        {"a smallest font size", [&] { text.setMinFontSize(8); }},
        {"an alignment", [&] { text.setAlignment(engine::TextAlign::Center); }},
        {"a vertical alignment", [&] { text.setVerticalAlignment(ui::VerticalAlign::Middle); }},
        {"a horizontal overflow",
         [&] { text.setHorizontalOverflow(ui::HorizontalOverflow::Overflow); }},
        {"a vertical overflow", [&] { text.setVerticalOverflow(ui::VerticalOverflow::Overflow); }},
        {"an empty input's placeholder", [&] { input.setPlaceholder("town"); }},
        {"the fonts", [&] { eng.provide(std::make_shared<engine::FontLibrary>()); }},
        // An open drop-down list.
        {"the selected option", [&] { dropdown.setValueWithoutNotify(1); }},
        {"the options",
         [&] {
             dropdown.setOptions({"中文", "English", "Français"});
         }},
        {"the options' height", [&] { dropdown.setItemHeight(50); }},
        {"the list closed", [&] { dropdown.close(); }},
        // A scroll view's indicator.
        {"the content scrolled",
         [&] {
             // Within the 450 units the content can move, so the offset is not cut back to where
             // it was.
             scroll.setContentOffset({0, 100});
         }},
        {"the indicator hidden", [&] { scroll.setShowsIndicator(false); }},
        {"the indicator shown", [&] { scroll.setShowsIndicator(true); }},
        // The 3D view.
        {"the camera moved",
         [&] {
             cameraNode.transform().setLocalPosition({0.1f, 0, 0});
         }},
        {"the field of view", [&] { camera.setFieldOfView(50); }},
        {"the near plane", [&] { camera.setNearClip(0.5f); }},
        {"a mesh moved",
         [&] {
             cube.transform().setLocalPosition({0, 0.2f, 3});
         }},
        {"a material's colour",
         [&] {
             mesh.setMaterial({"Plain", "", {0, 1, 0, 1}});
         }},
        {"a material's texture",
         [&] {
             // Name and colour are those of the entry before, so the texture path is the one thing
             // that differs.
             mesh.setMaterial({"Plain", "Textures/None", {0, 1, 0, 1}});
         }},
        {"a shape", [&] { mesh.setMesh(engine::MeshRef::of(engine::PrimitiveMesh::Sphere)); }},
        {"a mesh resource", [&] { mesh.setMesh(engine::MeshRef::resource("Models/Card")); }},
        {"a mesh's bounds",
         [&] {
             // By now the mesh is a named resource, no longer a built-in shape, and its bounds
             // give the size of what is drawn.
             mesh.setLocalBounds({{0, 0, 0}, {1, 2, 0.1f}});
         }},
        {"a mesh occluding", [&] { mesh.setOccludes(true); }},
        {"a mesh disabled", [&] { mesh.setEnabled(false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        // The step that takes up the change. The one after it must rest, which catches a
        // fingerprint that differs on every frame and leaves a settled scene for the next entry.
        front->step();
        EXPECT_TRUE(front->renderer().drewLastFrame());
        front->step();
        EXPECT_FALSE(front->renderer().drewLastFrame());
    }
}
