/*
 * Checks the art that ships with the app, by reading picture files directly and by drawing them in
 * a scene. One test walks the topics' JSON lists and measures each object's card for size, shape
 * and content; the other builds a topic view with a globe, a card and two buttons and probes the
 * frame. Both use the fixture's `assets`, which reads the real assets folder where the base
 * fixture uses a temporary one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/Json.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::ui::Rect;

// The art in the app's package, drawn as the app will draw it.
struct PackagedArt : RenderFixture {
    std::shared_ptr<engine::Resources> assets =
        std::make_shared<engine::Resources>(GLOBELENS_ASSETS_DIR);
    // The base constructor has already provided Resources for the temporary folder. The drawn
    // scene depends on this later call taking its place.
    PackagedArt() { eng.provide(assets); }

    // A missing file is reported with its path. That or a failed decoding yields an empty picture,
    // so the caller's size checks fail and the loop goes on to the next card.
    engine::Picture picture(const std::string& path) {
        const auto bytes = assets->bytes(path, engine::ResourceKind::Picture);
        EXPECT_TRUE(bytes) << path;
        auto p = bytes ? engine::decodePicture(*bytes) : std::nullopt;
        return p ? *p : engine::Picture{};
    }

    // Anchored to all of the parent with no size of its own, so the text is centred on the whole
    // button.
    engine::ui::Text& label(Node& parent, const std::string& text, int size, Color color) {
        Node& n = widget("Label", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto& t = n.addComponent<engine::ui::Text>();
        t.setText(text);
        t.setFontSize(size);
        t.setColor(color);
        t.setAlignment(engine::TextAlign::Center);
        t.setVerticalAlignment(engine::ui::VerticalAlign::Middle);
        return t;
    }
};

TEST_F(PackagedArt, EveryTopicObjectHasAPictureCard) {
    int cards = 0;
    for (const char* code :
         {"KL", "DW", "KC", "JZ", "JT", "SC", "JQ", "XZ", "DL", "SJ", "YZ", "VR"}) {
        // The code names both the file and its list: "KL" reads File/Json/KL and the array "KLs".
        const auto doc = assets->json(std::string("File/Json/") + code);
        ASSERT_TRUE(doc) << code;
        for (const engine::JsonValue e :
             doc->rootObject().require(std::string(code) + "s").asArray()) {
            const std::string key = e.asObject().require("index").asText();
            const engine::Picture card = picture(std::string("UI/Art/Cards/") + code + "/" + key);
            // Large enough to stay sharp on a page that shows it big, in the cards' shape.
            EXPECT_EQ(card.width(), 320) << code << "/" << key;
            // Four wide to five high: 320 x 400 gives 1600 on both sides.
            EXPECT_EQ(card.height() * 4, card.width() * 5) << code << "/" << key;
            // A picture in the middle and a name below it, not a blank card (laid out on a
            // 160 x 200 grid).
            const int k = std::max(1, card.width() / 160);
            // At 320 wide k is 2: rows 40 to 249 count as picture and 250 to 379 as name, in
            // columns 28 to 291.
            int picture = 0, name = 0;
            for (int y = 20 * k; y < 190 * k && y < card.height(); ++y)
                for (int x = 14 * k; x < 146 * k && x < card.width(); ++x) {
                    const Color c = card.at(x, y);
                    // Ink is dark or coloured: (250, 250, 250) is neither, while (255, 255, 200)
                    // is bright but has a spread of 55.
                    const bool ink = c.r + c.g + c.b < 3 * 200 ||
                                     std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 40;
                    (y < 125 * k ? picture : name) += ink;
                }
            // The limits are areas, so they grow with k squared: 2000 and 600 pixels at k = 2.
            EXPECT_GT(picture, 500 * k * k) << code << "/" << key;
            EXPECT_GT(name, 150 * k * k) << code << "/" << key;
            ++cards;
        }
    }
    // Without this, empty lists would pass with no card looked at.
    EXPECT_GT(cards, 100);
}

TEST_F(PackagedArt, ATopicViewWithTheEarthCardsAndButtons) {
    Node& cam = eng.createNode("Main Camera");
    cam.addComponent<engine::Camera>().setTaggedMain(true);
    // The depth, about 0.619, at which a view 60 degrees high spans 0.715 units.
    const float d = 0.3575f / std::tan(30.0f * 0.017453292f);
    Node& earth = eng.createNode("KLEarth");
    earth.transform().setLocalPosition({0, 0, d});
    earth.transform().setLocalEulerAngles({0, -100, 0});
    earth.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    earth.addComponent<engine::MeshRenderer>(engine::MeshRef::of(engine::PrimitiveMesh::Sphere))
        .setMaterial({"Earth", "Art/Globe/Earth", {1, 1, 1, 1}});
    Node& card = eng.createNode("Tyrannosaurus");
    card.transform().setLocalPosition({0.26f, 0.1f, d - 0.15f});
    card.transform().setLocalScale({0.08f, 0.1f, 0.08f});
    card.addComponent<engine::MeshRenderer>(engine::MeshRef::of(engine::PrimitiveMesh::Quad))
        .setMaterial({"Card", "UI/Art/Cards/KL/Tyrannosaurus", {1, 1, 1, 1}});
    Node& exit = widget("KLNormalExitBtn", *root, {0, 1}, {0, 1}, {150, -70}, {220, 80});
    exit.addComponent<engine::ui::Image>().setPicture("UI/Art/ButtonLight");
    label(exit, "返回", 28, {36, 48, 66, 255});
    Node& enter = widget("KLEnterBtn", *root, {1, 0}, {1, 0}, {-150, 70}, {220, 80});
    enter.addComponent<engine::ui::Image>().setPicture("UI/Art/Button");
    label(enter, "无卡模式", 28, {255, 255, 255, 255});

    const engine::Picture shot = frame();
    // The globe covers the middle.
    const RegionStats middle = probe(shot, Rect{{600, 320}, {80, 80}}, kBackdrop);
    EXPECT_EQ(middle.differing, middle.pixels);
    // The buttons' faces, away from their rounded ends.
    const auto face = [](Rect r) {
        // Cuts one height off each end and 16 pixels off top and bottom: a 220 x 80 button leaves
        // 60 x 48.
        return Rect{r.min + Vec2{r.height(), 16}, r.size - Vec2{2 * r.height(), 32}};
    };
    const RegionStats exitArea = probe(shot, face(screenRect(exit)), kBackdrop);
    EXPECT_EQ(exitArea.differing, exitArea.pixels);        // the button's picture covers it
    EXPECT_GT(exitArea.r + exitArea.g + exitArea.b, 600);  // light
    const RegionStats enterArea = probe(shot, face(screenRect(enter)), kBackdrop);
    // A white label raises red and blue alike, so the gap between them comes from the button's
    // face.
    EXPECT_GT(enterArea.b, enterArea.r + 60);  // blue
}
