#pragma once

#include "JT/JT.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

// The JT classes with behaviour of their own, for scene data (called by the build's list of
// topic folders).
inline void registerJTTopic(engine::scenedata::ComponentFactory& factory) {
    factory.add<JTUIPanel>("JTUIPanel");
}

}  // namespace globelens
