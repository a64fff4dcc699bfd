#pragma once

#include <functional>
#include <set>
#include <vector>

#include "engine/Lifeline.h"
#include "engine/System.h"
#include "engine/math/Vector.h"
#include "engine/scene3d/RaycastHit.h"

namespace engine {

class Node;

// Turns touches into presses and drags on colliders. At the beginning of every frame, each
// finger that went down is cast from the main camera through its screen point; the nearest
// collider it hits gets the press, and the same object gets the drag and release of that
// finger. A finger that goes down over the UI (as the UI hit test says) reaches no object.
class PointerSystem : public System {
  public:
    // Answers whether a screen point is over a UI widget that takes the touch first.
    using UiHitTest = std::function<bool(Vec2 screenPoint)>;

    void setUiHitTest(UiHitTest test) { uiHitTest_ = std::move(test); }
    bool isOverUi(Vec2 screenPoint) const { return uiHitTest_ && uiHitTest_(screenPoint); }

    // The node that receives the events of a finger, or null.
    Node* pressedNode(int touchId) const;

    void onFrameBegin(Engine& engine) override;

  private:
    struct Press {
        int touchId;
        WeakRef<Node> target;
        RaycastHit hit;
        Vec2 position;
    };
    void press(Engine& engine, int touchId, Vec2 position);

    UiHitTest uiHitTest_;
    std::vector<Press> presses_;
    // Fingers down at the end of the last frame.
    std::set<int> down_;
};

}  // namespace engine
