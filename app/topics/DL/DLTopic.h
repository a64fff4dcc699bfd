#pragma once

#include "DL/DL.h"
#include "common/TopicComponentTypes.h"

namespace globelens {

// The DL classes with behaviour of their own, for scene data (called by the build's list of
// topic folders).
inline void registerDLTopic(engine::scenedata::ComponentFactory& factory) {
    addTopicControl<DLControl>(factory, "DLControl");
}

}  // namespace globelens
