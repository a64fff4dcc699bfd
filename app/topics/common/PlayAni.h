#pragma once

#include "common/ClipSequence.h"
#include "engine/Component.h"

namespace globelens {

// Plays the idle clips of the animation on its own node, for as long as it exists.
class PlayAni : public engine::Component, public ClipLists {
  protected:
    void onStart() override {
        take(node());
        startRoutine("IdleAni", idleSequence(*this));
    }
};

}  // namespace globelens
