#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "PictureProbe.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/media/FontLibrary.h"
#include "engine/media/PictureCodec.h"
#include "engine/platform/HeadlessFrontEnd.h"
#include "engine/scene3d/Scene3d.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontTextMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "testsupport/TempDir.h"

// A headless engine at 1280 x 720 with the UI and 3D systems, the CJK font, packaged pictures
// from a temporary folder, and a canvas "UIRoot" laid out for 1280 x 720.
struct RenderFixture : ::testing::Test {
    static constexpr engine::Color kBackdrop{200, 30, 200, 255};

    testsupport::TempDir package;
    engine::Engine eng;
    std::shared_ptr<engine::ui::UiSystem> ui = std::make_shared<engine::ui::UiSystem>();
    std::shared_ptr<engine::FontLibrary> fonts = std::make_shared<engine::FontLibrary>();
    std::unique_ptr<engine::HeadlessFrontEnd> front;
    engine::Node* root = nullptr;
    engine::ui::Canvas* canvas = nullptr;

    RenderFixture() {
        eng.addSystem(ui);
        engine::addScene3dSystems(eng);
        eng.provide(fonts);
        eng.provide<engine::ui::TextMeasurer>(
            std::make_shared<engine::ui::FontTextMeasurer>(fonts));
        eng.provide(std::make_shared<engine::Resources>(package.path()));
        // A loud backdrop, so that anything drawn stands out from it.
        engine::Renderer::Options options;
        options.backdropTop = options.backdropBottom = kBackdrop;
        front = std::make_unique<engine::HeadlessFrontEnd>(eng, engine::Vec2{1280, 720}, options);
        root = &eng.createNode("UIRoot");
        canvas = &root->addComponent<engine::ui::Canvas>();
        canvas->setReferenceResolution({1280, 720});
        canvas->setMatchWidthOrHeight(0.5f);
    }

    // A packaged picture under a resource path, made of one colour (or two halves).
    void writePicture(const std::string& path, int w, int h, engine::Color left,
                      engine::Color right) {
        engine::Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.set(x, y, x < w / 2 ? left : right);
        std::filesystem::create_directories((package.path() / path).parent_path());
        engine::savePng(p, (package.path() / (path + ".png")).string());
    }

    // A node laid out by anchors, pivot, position and size in canvas units.
    engine::Node& widget(const std::string& name, engine::Node& parent, engine::Vec2 anchorMin,
                         engine::Vec2 anchorMax, engine::Vec2 position, engine::Vec2 size,
                         engine::Vec2 pivot = {0.5f, 0.5f}) {
        engine::Node& n = parent.createChild(name);
        auto& rt = n.addComponent<engine::ui::RectTransform>();
        rt.setAnchors(anchorMin, anchorMax);
        rt.setPivot(pivot);
        rt.setAnchoredPosition(position);
        rt.setSizeDelta(size);
        return n;
    }
    // A coloured rectangle from the canvas's lower-left corner, in canvas units.
    engine::Node& box(const std::string& name, engine::Node& parent, float x, float y, float w,
                      float h, engine::Color color) {
        engine::Node& n = widget(name, parent, {0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0});
        n.addComponent<engine::ui::Image>().setColor(color);
        return n;
    }

    static engine::ui::Rect screenRect(engine::Node& n) {
        return n.getComponent<engine::ui::RectTransform>()->screenRect();
    }
    // The rectangle shrunk by a margin, to keep anti-aliased edges out of a probe.
    static engine::ui::Rect inset(engine::ui::Rect r, float m) {
        return {r.min + engine::Vec2{m, m}, r.size - engine::Vec2{2 * m, 2 * m}};
    }

    engine::Picture frame() {
        front->step();
        last_ = front->capture();
        return last_;
    }

    // With GLOBELENS_SHOT_DIR set, the last frame of each test is kept there to look at.
    ~RenderFixture() override {
        const char* dir = std::getenv("GLOBELENS_SHOT_DIR");
        if (!dir || last_.empty())
            return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        engine::savePng(
            last_, std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + ".png");
    }

  private:
    engine::Picture last_;
};
