#pragma once

#include <cstdint>
#include <vector>

#include "engine/Input.h"
#include "engine/math/Vector.h"

namespace engine {

// Turns a window's pointer events into the engine's fingers. Positions come in window pixels
// with the origin at the top-left, as windowing systems give them, and go to the input with
// the origin at the bottom-left.
// - The mouse, while its button is down, is finger 0.
// - While the mirror is on (the front end holds it on with Ctrl) and the mouse is down, a
//   second finger (id 1) follows the mouse's point mirrored about the window's centre, so that
//   moving the mouse towards or away from the centre pinches.
// - Touch fingers take the lowest id that no finger holds.
class FingerMapper {
  public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kMirrorFinger = 1;

    explicit FingerMapper(Input& input) : input_(input) {}

    void setWindowSize(Vec2 pixels) { size_ = pixels; }
    Vec2 windowSize() const { return size_; }

    void mouseDown(Vec2 at);
    void mouseMove(Vec2 at);
    void mouseUp(Vec2 at);
    bool mouseDown() const { return mouseDown_; }

    void setMirror(bool on);
    bool mirror() const { return mirror_; }

    void touchDown(std::int64_t finger, Vec2 at);
    void touchMove(std::int64_t finger, Vec2 at);
    void touchUp(std::int64_t finger, Vec2 at);

    // Every finger down is cancelled (the window lost the focus).
    void cancelAll();

  private:
    struct TouchFinger {
        std::int64_t source;
        int id;
        Vec2 last;
    };
    Vec2 toScreen(Vec2 window) const { return {window.x, size_.y - window.y}; }
    Vec2 mirrored(Vec2 window) const { return size_ - window; }
    int freeId() const;
    bool idInUse(int id) const;

    Input& input_;
    Vec2 size_{1280, 720};
    bool mouseDown_ = false;
    bool mirror_ = false;
    bool mirrorDown_ = false;
    Vec2 mouse_;
    std::vector<TouchFinger> touches_;
};

}  // namespace engine
