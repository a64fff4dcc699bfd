#pragma once

#include "BK/BK.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

// The BK classes with behaviour of their own, for scene data (called by the build's list of
// topic folders).
inline void registerBKTopic(engine::scenedata::ComponentFactory& factory) {
    factory.add<BKImageCheck>("BKImageCheck");
}

}  // namespace globelens
