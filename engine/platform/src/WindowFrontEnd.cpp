#include "engine/platform/WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "SdlClipboard.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/media/LibraryLog.h"
#include "engine/media/PictureCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// One notch of a mouse wheel on the wheel axis.
constexpr float kWheelPerNotch = 0.1f;
// The longest wait for input while nothing is due: components that poll outside the engine
// still get a frame ten times a second, and the wall clock's delta stays under its cap.
constexpr double kLongestIdle = 0.1;

bool keyFor(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        default:
            return false;
    }
}

void setIcon(SDL_Window* window, const std::string& file) {
    if (file.empty())
        return;
    std::optional<Picture> icon = loadPictureFile(file);
    if (!icon) {
        Log::warning("window icon \"" + file + "\" not found");
        return;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        icon->pixels().data(), icon->width(), icon->height(), 32, static_cast<int>(icon->stride()),
        SDL_PIXELFORMAT_RGBA32);
    if (s) {
        SDL_SetWindowIcon(window, s);
        SDL_FreeSurface(s);
    }
}

}  // namespace

WindowFrontEnd::WindowFrontEnd(Engine& engine, WindowOptions options)
    : engine_(engine), options_(std::move(options)), fingers_(engine.input()) {
    routeLibraryLogs();
    // Touch and mouse stay apart: no mouse events made from touches, nor the other way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("window: no display: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options_.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options_.width), std::max(1, options_.height), flags);
    if (!window_) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("window: cannot open a window: " + why);
    }
    setIcon(window_, options_.iconFile);
    SDL_StopTextInput();

    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
        mode.refresh_rate > 0)
        framePeriod_ = 1.0 / mode.refresh_rate;

    updateSize();
    try {
        renderer_ = Renderer::forWindow(engine_, window_, options_.vsync, options_.render);
    } catch (...) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    updateSize();
    capture_ = std::make_shared<ScreenCapture>(renderer_);
    engine_.addSystem(renderer_);
    engine_.provide(capture_);
    engine_.provide<Clipboard>(std::make_shared<SdlClipboard>());
    lastFrameTicks_ = SDL_GetPerformanceCounter();
}

WindowFrontEnd::~WindowFrontEnd() {
    if (textInput_)
        SDL_StopTextInput();
    renderer_->release();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last SDL user cleans up what video start-up left behind; audio, still running,
    // would keep SDL up.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void WindowFrontEnd::updateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(window_);
    if (!r || SDL_GetRendererOutputSize(r, &pw, &ph) != 0) {
        pw = ww;
        ph = wh;
    }
    if (pw <= 0 || ph <= 0)
        return;
    pixelsPerPoint_ = {ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f,
                       wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f};
    const Vec2 size{static_cast<float>(pw), static_cast<float>(ph)};
    engine_.input().setScreenSize(size);
    fingers_.setWindowSize(size);
}

void WindowFrontEnd::handle(const SDL_Event& e) {
    Input& input = engine_.input();
    const auto point = [&](float x, float y) {
        return Vec2{x * pixelsPerPoint_.x, y * pixelsPerPoint_.y};
    };
    const auto touchPoint = [&](float nx, float ny) {
        const Vec2 s = fingers_.windowSize();
        return Vec2{nx * s.x, ny * s.y};
    };
    switch (e.type) {
        case SDL_QUIT:
            engine_.quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                updateSize();
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED ||
                     e.window.event == SDL_WINDOWEVENT_SHOWN)
                renderer_->invalidate();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                fingers_.cancelAll();
            else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                input.setPointerPosition(std::nullopt);
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                engine_.quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                fingers_.setMirror((SDL_GetModState() & KMOD_CTRL) != 0);
                fingers_.mouseDown(
                    point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                const Vec2 at =
                    point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                fingers_.mouseMove(at);
                input.setPointerPosition(Vec2{at.x, fingers_.windowSize().y - at.y});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                fingers_.mouseUp(
                    point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEWHEEL: {
            float notches = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            input.queueWheel(notches * kWheelPerNotch);
            break;
        }
        case SDL_FINGERDOWN:
            fingers_.touchDown(e.tfinger.fingerId, touchPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            fingers_.touchMove(e.tfinger.fingerId, touchPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            fingers_.touchUp(e.tfinger.fingerId, touchPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode code = e.key.keysym.sym;
            if (code == SDLK_LCTRL || code == SDLK_RCTRL) {
                fingers_.setMirror(true);
                break;
            }
            if ((code == SDLK_c && (e.key.keysym.mod & KMOD_CTRL) != 0) || code == SDLK_COPY) {
                if (!e.key.repeat)
                    input.queueKey(Key::Copy);
                break;
            }
            Key key;
            // Held keys repeat, so that Backspace deletes on and on.
            if (keyFor(code, key) && (!e.key.repeat || key == Key::Backspace))
                input.queueKey(key);
            break;
        }
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
                fingers_.setMirror((SDL_GetModState() & KMOD_CTRL) != 0 &&
                                   (e.key.keysym.mod & KMOD_CTRL) != 0);
            break;
        case SDL_TEXTINPUT:
            input.queueText(e.text.text);
            break;
        default:
            break;
    }
}

void WindowFrontEnd::updateTextInput() {
    // The system's input method is on only while a text input has the focus, with its
    // candidate window placed at the field.
    ui::UiSystem* ui = ui::UiSystem::find(engine_);
    ui::InputField* field = ui ? ui->focusedInput() : nullptr;
    if (!field) {
        if (textInput_) {
            SDL_StopTextInput();
            textInput_ = false;
        }
        return;
    }
    if (!textInput_) {
        SDL_StartTextInput();
        textInput_ = true;
    }
    if (const auto* rt = field->node().getComponent<ui::RectTransform>()) {
        const ui::Rect r = rt->screenRect();
        const Vec2 screen = engine_.input().screenSize();
        SDL_Rect at{static_cast<int>(r.min.x / pixelsPerPoint_.x),
                    static_cast<int>((screen.y - r.max().y) / pixelsPerPoint_.y),
                    static_cast<int>(r.width() / pixelsPerPoint_.x),
                    static_cast<int>(r.height() / pixelsPerPoint_.y)};
        SDL_SetTextInputRect(&at);
    }
}

bool WindowFrontEnd::step() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    if (engine_.quitRequested())
        return false;
    engine_.step();
    updateTextInput();
    pace();
    return !engine_.quitRequested();
}

void WindowFrontEnd::pace() {
    const bool drew = renderer_->drewLastFrame();
    // With vsync the present already waited for the display.
    if (!options_.paceFrames || (drew && renderer_->vsync())) {
        lastFrameTicks_ = SDL_GetPerformanceCounter();
        return;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed =
        static_cast<double>(SDL_GetPerformanceCounter() - lastFrameTicks_) / frequency;
    if (drew) {
        if (elapsed < framePeriod_)
            SDL_Delay(static_cast<Uint32>((framePeriod_ - elapsed) * 1000.0));
    } else {
        // Nothing new to show: sleep until input comes or the engine has work, at the
        // display's pace at the most.
        const double due =
            std::max(framePeriod_, std::min(engine_.secondsUntilWork(), kLongestIdle));
        if (elapsed < due) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>((due - elapsed) * 1000.0 + 0.5)))
                handle(e);
        }
    }
    lastFrameTicks_ = SDL_GetPerformanceCounter();
}

void WindowFrontEnd::run() {
    while (step()) {
    }
}

}  // namespace engine
