#pragma once

#include "KL/KL.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

// The KL classes with behaviour of their own, for scene data (called by the build's list of
// topic folders).
inline void registerKLTopic(engine::scenedata::ComponentFactory& factory) {
    factory.add<KLAni>("KLAni")
        .field("IdleAniList", &ClipLists::IdleAniList)
        .field("CallAniList", &ClipLists::CallAniList);
}

}  // namespace globelens
