#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/platform/WindowFrontEnd.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

// SDL's dummy video driver (set for every test) gives a window without a display, drawn by
// the software window renderer.
struct WindowFrontEndTest : ::testing::Test {
    // Chosen here too, so that the test never opens a window on a real display.
    bool driver = setenv("SDL_VIDEODRIVER", "dummy", 1) == 0;
    engine::Engine eng;
    engine::WindowFrontEnd front{eng, options()};

    static engine::WindowOptions options() {
        engine::WindowOptions o;
        o.title = "test";
        o.width = 640;
        o.height = 400;
        o.paceFrames = false;  // no waiting on the wall clock
        return o;
    }

    // What the window shows, opaque, as a capture gives it.
    engine::Picture shown() {
        SDL_Surface* surface = SDL_GetWindowSurface(front.window());
        engine::Picture p(surface->w, surface->h);
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_RGBA32, p.pixels().data(),
                          static_cast<int>(p.stride()));
        for (std::size_t i = 3; i < p.pixels().size(); i += 4)
            p.pixels()[i] = 255;
        return p;
    }

    SDL_Event key(SDL_Keycode code, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        return e;
    }
};

TEST_F(WindowFrontEndTest, OpensAtItsSizeDrawsAndCaptures) {
    EXPECT_EQ(eng.input().screenSize(), (engine::Vec2{640, 400}));
    EXPECT_TRUE(front.step());
    const engine::Picture shot = eng.service<engine::ScreenCapture>().capture();
    EXPECT_EQ(shot.width(), 640);
    EXPECT_EQ(shot.height(), 400);
    // The backdrop's gradient: lighter at the top than at the bottom.
    const engine::Color top = shot.at(320, 2), bottom = shot.at(320, 397);
    EXPECT_GT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b);
}

TEST_F(WindowFrontEndTest, ResizingChangesTheScreenSizeAndTheFrame) {
    SDL_SetWindowSize(front.window(), 400, 700);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 400;
    resized.window.data2 = 700;
    front.handle(resized);
    EXPECT_EQ(eng.input().screenSize(), (engine::Vec2{400, 700}));
    front.step();
    const engine::Picture shot = eng.service<engine::ScreenCapture>().capture();
    EXPECT_EQ(shot.width(), 400);
    EXPECT_EQ(shot.height(), 700);
}

TEST_F(WindowFrontEndTest, KeysTextAndWheelReachTheInput) {
    front.handle(key(SDLK_ESCAPE));
    front.handle(key(SDLK_BACKSPACE));
    front.handle(key(SDLK_RETURN));
    front.handle(key(SDLK_a));  // typed letters come as text, not keys
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "北京");
    front.handle(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    front.handle(wheel);
    eng.step();
    EXPECT_TRUE(eng.input().keyDown(engine::Key::Back));
    EXPECT_TRUE(eng.input().keyDown(engine::Key::Backspace));
    EXPECT_TRUE(eng.input().keyDown(engine::Key::Enter));
    EXPECT_EQ(eng.input().text(), "北京");
    EXPECT_FLOAT_EQ(eng.input().wheel(), 0.2f);
}

TEST_F(WindowFrontEndTest, TheMouseAndCtrlMakeTwoFingers) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 100;
    front.handle(down);
    front.handle(key(SDLK_LCTRL));
    eng.step();
    ASSERT_EQ(eng.input().touches().size(), 2u);
    EXPECT_EQ(eng.input().touch(0)->position, (engine::Vec2{100, 300}));
    EXPECT_EQ(eng.input().touch(1)->position, (engine::Vec2{540, 100}));
}

TEST_F(WindowFrontEndTest, ClosingTheWindowQuits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(front.step());
    EXPECT_TRUE(eng.quitRequested());
}

// A frame that would show what the window shows is neither drawn nor shown; any change to what
// is drawn, or the window being uncovered, draws the next one.
TEST_F(WindowFrontEndTest, OnlyFramesThatChangeThePictureAreDrawn) {
    eng.addSystem(std::make_shared<engine::ui::UiSystem>());
    engine::Node& root = eng.createNode("UIRoot");
    root.addComponent<engine::ui::Canvas>();
    engine::Node& box = root.createChild("Box");
    auto& rect = box.addComponent<engine::ui::RectTransform>();
    rect.setSizeDelta({100, 50});
    auto& image = box.addComponent<engine::ui::Image>();
    image.setColor({255, 0, 0, 255});
    engine::Node& label = root.createChild("Label");
    label.addComponent<engine::ui::RectTransform>().setSizeDelta({200, 40});
    auto& text = label.addComponent<engine::ui::Text>();
    text.setText("one");

    front.step();
    EXPECT_TRUE(front.renderer().drewLastFrame());
    // What changed may go on changing: the next frame comes at once.
    EXPECT_EQ(eng.secondsUntilWork(), 0.0);
    front.step();
    EXPECT_FALSE(front.renderer().drewLastFrame());
    EXPECT_TRUE(std::isinf(eng.secondsUntilWork()));

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    const Change changes[] = {
        {"a colour",
         [&] {
             image.setColor({0, 255, 0, 255});
         }},
        {"a place",
         [&] {
             rect.setAnchoredPosition({30, 0});
         }},
        {"a size",
         [&] {
             rect.setSizeDelta({120, 50});
         }},
        {"a text", [&] { text.setText("two"); }},
        {"a node hidden", [&] { box.setActive(false); }},
        {"a node shown", [&] { box.setActive(true); }},
        {"a graphic disabled", [&] { image.setEnabled(false); }},
        {"the window uncovered", [&] { front.handle(exposed); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        front.step();
        EXPECT_TRUE(front.renderer().drewLastFrame());
        front.step();
        EXPECT_FALSE(front.renderer().drewLastFrame());
    }
    // The capture is the picture last shown.
    const engine::Picture shot = eng.service<engine::ScreenCapture>().capture();
    EXPECT_EQ(shot, shown());
    // Capturing draws nothing into the window.
    front.step();
    EXPECT_FALSE(front.renderer().drewLastFrame());
    EXPECT_EQ(shot, shown());
}
