#pragma once

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/scene3d/Animation.h"
#include "engine/scene3d/Animator.h"

namespace globelens {

// The animation handles of a creature and its two clip lists; the idle list cycles for as long
// as an animation component is left, the call list plays once and then gives way to the idle
// list.
struct ClipLists {
    engine::WeakRef<engine::Animation> animation;
    engine::WeakRef<engine::Animator> animator;
    std::vector<std::string> IdleAniList;
    std::vector<std::string> CallAniList;

    // Takes the handles from the components on `node`, where present.
    void take(engine::Node& node);
    // Some animation component is left to play on.
    bool animated() const;
};

// Plays entry i of `list` on the legacy component and, if one is left, the next on the
// animator, advancing i past what it played.
engine::Routine playEntry(ClipLists& lists, const std::vector<std::string>& list, std::size_t& i);
engine::Routine idleSequence(ClipLists& lists);

}  // namespace globelens
