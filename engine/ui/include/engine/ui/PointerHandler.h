#pragma once

#include "engine/math/Vector.h"

namespace engine {
class Node;
}

namespace engine::ui {

// One pointer event as delivered to a handler. Positions are screen pixels, origin bottom-left.
// The node pointers are valid during the call only.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    // Movement since the previous event of this pointer.
    Vec2 delta;
    Vec2 pressPosition;
    // The topmost node under the pointer now (null over nothing).
    Node* hitNode = nullptr;
    // The node that received the press.
    Node* pressNode = nullptr;
    // On release: whether the pointer is still over the pressed node or one of its descendants.
    bool inside = true;
    // On release: the press ended without a normal release (the finger was cancelled, or a drag
    // was taken over by another handler).
    bool canceled = false;
};

// Interfaces that components implement to receive pointer input on UI rectangles from the UI
// event system (UiSystem). Each
// event goes to the components of the nearest node, from the node hit upwards, that implement
// the event's interface.

class PointerDownHandler {
  public:
    virtual void onPointerDown(const PointerEvent& event) = 0;

  protected:
    ~PointerDownHandler() = default;
};

// Receives the release of a press that went down on its node, wherever the release happens.
class PointerUpHandler {
  public:
    virtual void onPointerUp(const PointerEvent& event) = 0;

  protected:
    ~PointerUpHandler() = default;
};

// A press and release over the same handler, without a drag in between.
class PointerClickHandler {
  public:
    virtual void onPointerClick(const PointerEvent& event) = 0;

  protected:
    ~PointerClickHandler() = default;
};

class DragHandler {
  public:
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent& event) = 0;
    virtual void onEndDrag(const PointerEvent&) {}
    // Handlers that follow the finger from the first pixel (sliders) opt out of the threshold.
    virtual bool usesDragThreshold() const { return true; }

  protected:
    ~DragHandler() = default;
};

}  // namespace engine::ui
