#pragma once

#include "app/core/EventArgs.h"
#include "common/TopicManager.h"
#include "engine/Node.h"
#include "engine/scene3d/ColliderPointerHandler.h"

namespace globelens {

// A tappable object on the topic globe: a press chooses it by its name.
class TopicObj : public TopicMember, public engine::ColliderPointerHandler {
  public:
    EventArgsExample EventArgs;

    explicit TopicObj(TopicArea area) : TopicMember(area) {}

    void onPress(const engine::PointerEvent&) override { Press(); }
    virtual void Press();
};

// A topic object whose label (its first child) shows only while it faces the camera within
// 20 degrees.
template <typename Obj>
class FacingCheck : public Obj {
  protected:
    void onUpdate() override;
};

// Degrees between the camera's forward direction and the reverse of the object's forward one.
float facingAngle(const engine::Node& object);

template <typename Obj>
void FacingCheck<Obj>::onUpdate() {
    engine::Node& self = this->node();
    if (self.childCount() == 0)
        return;
    self.child(0).setActive(facingAngle(self) < 20.0f);
}

}  // namespace globelens
