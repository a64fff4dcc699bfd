#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// An engine with a UI system and a canvas "UIRoot" at one pixel a unit on an 800 x 600
// screen, and helpers that place widgets by their screen rectangle and drive fingers.
struct UiFixture : ::testing::Test {
    engine::Engine eng;
    std::shared_ptr<engine::ui::UiSystem> ui = std::make_shared<engine::ui::UiSystem>();
    engine::Node* root = nullptr;
    engine::ui::Canvas* canvas = nullptr;

    UiFixture() {
        eng.addSystem(ui);
        eng.input().setScreenSize({800, 600});
        root = &eng.createNode("UIRoot");
        canvas = &root->addComponent<engine::ui::Canvas>();
        canvas->setReferenceResolution({800, 600});
    }

    // A node whose rectangle is (x, y, w, h) in its parent's space measured from the parent's
    // lower-left corner, with an image so that it can be hit.
    engine::Node& box(const std::string& name, engine::Node& parent, float x, float y, float w,
                      float h, bool image = true) {
        engine::Node& n = parent.createChild(name);
        auto& rt = n.addComponent<engine::ui::RectTransform>();
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setAnchoredPosition({x, y});
        rt.setSizeDelta({w, h});
        if (image)
            n.addComponent<engine::ui::Image>();
        return n;
    }
    engine::Node& box(const std::string& name, float x, float y, float w, float h,
                      bool image = true) {
        return box(name, *root, x, y, w, h, image);
    }

    void press(engine::Vec2 p, int id = 0) {
        eng.input().queueTouch(id, engine::TouchPhase::Began, p);
        eng.step();
    }
    void moveTo(engine::Vec2 p, int id = 0) {
        eng.input().queueTouch(id, engine::TouchPhase::Moved, p);
        eng.step();
    }
    void release(engine::Vec2 p, int id = 0) {
        eng.input().queueTouch(id, engine::TouchPhase::Ended, p);
        eng.step();
    }
    void tap(engine::Vec2 p, int id = 0) {
        press(p, id);
        release(p, id);
    }
};
