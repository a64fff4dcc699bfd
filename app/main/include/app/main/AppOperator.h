#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/math/Vector.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace globelens {

// Operates the running app as a person would: fingers on the screen, the back key, typing and
// the passing of time, all through the engine's input queue, so that the UI and 3D hit tests
// decide what is touched. Every failure is a ScriptError naming what was expected and what was
// found; once the app has quit, the next frame throws AppQuit instead of running.
class AppOperator {
  public:
    explicit AppOperator(engine::Engine& engine);

    engine::Engine& engine() { return engine_; }

    // How a frame is run: the engine's step by default; a front end's step with a window.
    void setStepper(std::function<void()> stepper) { stepper_ = std::move(stepper); }
    // Frames. A limit of 0 means none; going past it fails.
    void setFrameLimit(std::uint64_t frames) { frameLimit_ = frames; }
    std::uint64_t framesRun() const { return framesRun_; }
    void step();
    void frames(int count);
    // Game time.
    void wait(double seconds);
    // Steps until the condition holds; false when `seconds` of game time passed first.
    bool waitUntil(const std::function<bool()>& condition, double seconds);

    // Fingers on a named widget or 3D collider (NodeLookup's names).
    void tap(std::string_view name);
    void press(std::string_view name);
    void release(std::string_view name);
    void hold(std::string_view name, double seconds);
    void drag(std::string_view name, int frames, engine::Vec2 by);
    void toggle(std::string_view name, bool on);
    void select(std::string_view name, int index);
    void type(std::string_view name, const std::string& text);
    void back();
    // Turns the mouse wheel for one frame, with the mouse at `at` when given (it stays there).
    void wheel(float amount, std::optional<engine::Vec2> at = std::nullopt);
    // The same over the centre of a live widget, a scroll view's viewport say.
    void wheelOver(float amount, std::string_view name);
    // Raw finger events for this frame, then the frame.
    struct Finger {
        int id;
        engine::TouchPhase phase;
        engine::Vec2 position;
    };
    void touch(const std::vector<Finger>& fingers);

    // The live object a name stands for; a ScriptError when there is none or it is hidden.
    engine::Node& live(std::string_view name);
    // Where a finger must go to touch it: the centre of a widget's rectangle, or of a collider
    // as the main camera sees it, after checking that nothing covers it there.
    engine::Vec2 touchPoint(std::string_view name);

    static constexpr int kFinger = 0;

  private:
    void down(engine::Vec2 at);
    void up(engine::Vec2 at);
    void checkPressed(std::string_view name, engine::Node& target);

    engine::Engine& engine_;
    std::function<void()> stepper_;
    std::uint64_t frameLimit_ = 0;
    std::uint64_t framesRun_ = 0;
    // The finger held down by `press`, and where.
    std::optional<engine::Vec2> pressedAt_;
    std::string pressedName_;
};

}  // namespace globelens
