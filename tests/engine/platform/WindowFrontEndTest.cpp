#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/Engine.h"
#include "engine/platform/WindowFrontEnd.h"
#include "engine/render/ScreenCapture.h"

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
