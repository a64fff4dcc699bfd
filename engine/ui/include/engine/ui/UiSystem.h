#pragma once

#include <memory>
#include <vector>

#include "engine/Lifeline.h"
#include "engine/System.h"
#include "engine/math/Vector.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace engine::ui {

class Dropdown;
class InputField;

// The UI event system. At the start of every frame (before
// components start and update) it turns the frame's touches into pointer events on UI
// rectangles, per finger:
// - a finger going down hits the topmost graphic under it (see hitTest); the nearest node from
//   there upwards with a down, up or click handler receives the press (onPointerDown);
// - the release goes to that same node (onPointerUp), with `inside` telling whether the
//   finger is still over it, however far it moved;
// - a release over the same click handler, without a drag in between, is a click;
// - moving beyond the drag threshold starts a drag on the nearest drag handler (at once for
//   handlers that opt out of the threshold); a drag handler on another node than the pressed
//   one takes the press over: the pressed node gets its release, cancelled, and no click;
// - an open drop-down list takes the next press: releasing on an option selects it, anywhere
//   else closes the list;
// - pressing outside the focused text input ends its edit; while it has the focus, it gets the
//   frame's typed text, Backspace and Enter.
// Handlers run guarded: an exception is logged and the frame goes on.
class UiSystem : public System {
  public:
    UiSystem();
    ~UiSystem() override;

    static UiSystem* find(Engine& engine);
    // Throws std::logic_error when the engine has no UI system.
    static UiSystem& of(Engine& engine);

    // In screen pixels.
    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

    InputField* focusedInput() const { return focus_.get(); }
    // Moves the focus; the input losing it ends its edit. Null clears the focus.
    void setFocus(InputField* input);

    Dropdown* openList() const;
    // The node a finger is pressing, or null.
    Node* pressedNode(int pointerId) const;

    void onFrameBegin(Engine& engine) override;

    // Called by a drop-down list that opens; an open list elsewhere closes.
    void listOpened(Dropdown& list);

  private:
    struct Press;

    void down(Engine& engine, int id, Vec2 position);
    void move(Engine& engine, Press& press, Vec2 position);
    void up(Engine& engine, Press& press, Vec2 position, bool canceled);
    void beginDrag(Engine& engine, Press& press, Node* hit);
    void feedText(Engine& engine);

    float dragThreshold_ = 10;
    WeakRef<InputField> focus_;
    WeakRef<Dropdown> openList_;
    std::vector<Press> presses_;
};

}  // namespace engine::ui
