#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// Copy: the desktop's copy shortcut (Ctrl+C).
enum class Key { Back, Enter, Backspace, Left, Right, Up, Down, Copy };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger (or the mouse as finger 0) as seen in the current frame. Positions are in screen
// pixels with the origin at the bottom-left, y up.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 delta;
};

// Input for the frame being run. Front ends and the script driver queue raw events at any
// time; the engine moves them into the frame's state at the start of each frame.
class Input {
  public:
    void queueKey(Key key) { queuedKeys_.push_back(key); }
    void queueTouch(int id, TouchPhase phase, Vec2 position);
    void queueWheel(float amount) { queuedWheel_ += amount; }
    void queueText(std::string text) { queuedText_ += text; }

    bool keyDown(Key key) const;
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* touch(int id) const;
    // The "Mouse ScrollWheel" axis for this frame.
    float wheel() const { return wheel_; }
    const std::string& text() const { return text_; }
    Vec2 screenSize() const { return screen_; }
    // Where a mouse hovers, buttons up or down (screen pixels, origin bottom-left); none on
    // touch screens and headless runs until a front end or a script says so.
    const std::optional<Vec2>& pointerPosition() const { return pointer_; }
    void setPointerPosition(std::optional<Vec2> at) { pointer_ = at; }
    void setScreenSize(Vec2 size) { screen_ = size; }

    void beginFrame();

  private:
    struct QueuedTouch {
        int id;
        TouchPhase phase;
        Vec2 position;
    };
    std::vector<Key> queuedKeys_, keys_;
    std::vector<QueuedTouch> queuedTouches_;
    std::vector<Touch> touches_;
    float queuedWheel_ = 0, wheel_ = 0;
    std::string queuedText_, text_;
    Vec2 screen_{1280, 720};
    std::optional<Vec2> pointer_;
};

}  // namespace engine
