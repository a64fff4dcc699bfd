#pragma once

#include <memory>
#include <string>

#include "engine/platform/FingerMapper.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;
class ScreenCapture;

struct WindowOptions {
    std::string title = "GlobeLens";
    // In pixels; the window can be resized to any shape.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    // Frames follow the display's refresh; without vsync (or where the system has none) they
    // are paced to the display's rate instead.
    bool vsync = true;
    // Off, frames without vsync run as fast as they can (tests).
    bool paceFrames = true;
    // A PNG file shown as the window's icon; empty or missing for none.
    std::string iconFile;
    Renderer::Options render;
};

// Runs the engine in a desktop window through SDL2, one frame per display refresh while the
// picture changes, none while it stands still:
// - the mouse is finger 0; holding Ctrl while it is down adds finger 1 mirrored about the
//   window's centre, for pinching; touch screens give real fingers (FingerMapper);
// - the mouse wheel is the wheel axis, 0.1 a notch;
// - Escape (or a device's back key) is Key::Back, Backspace and Enter those keys, the arrow
//   keys theirs; typed text, composed by the system's input method (Chinese included), arrives
//   as text while a text input has the focus;
// - closing the window quits (engine.quit()); resizing sets the input's screen size.
// The engine should run on a RealClock (Engine(std::make_unique<RealClock>())). Adds the
// renderer to the engine and provides the ScreenCapture service; the front end must live as
// long as the engine runs frames.
class WindowFrontEnd {
  public:
    // Throws std::runtime_error when no window can be opened (no display).
    explicit WindowFrontEnd(Engine& engine, WindowOptions options = {});
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Runs frames until the engine is asked to quit.
    void run();
    // Handles the waiting window events, runs one frame and shows it when its picture changed,
    // then waits: for the display's next refresh after a picture, and after a frame that
    // changed nothing until input comes or the engine has work (Engine::secondsUntilWork), a
    // tenth of a second at most. False once the engine has been asked to quit.
    bool step();
    // Feeds one window event to the engine's input (step() does this for the waiting ones).
    void handle(const SDL_Event& event);

    Renderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }
    FingerMapper& fingers() { return fingers_; }

  private:
    void updateSize();
    void updateTextInput();
    void pace();

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    std::shared_ptr<Renderer> renderer_;
    std::shared_ptr<ScreenCapture> capture_;
    FingerMapper fingers_;
    Vec2 pixelsPerPoint_{1, 1};
    bool textInput_ = false;
    double framePeriod_ = 1.0 / 60.0;
    std::uint64_t lastFrameTicks_ = 0;
};

}  // namespace engine
