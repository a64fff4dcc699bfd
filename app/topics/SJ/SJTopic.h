#pragma once

#include "SJ/SJ.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

// The SJ classes with behaviour of their own, for scene data (called by the build's list of
// topic folders).
inline void registerSJTopic(engine::scenedata::ComponentFactory& factory) {
    factory.add<SJObjCheck>("SJObjCheck");
    factory.add<SJUIPanel>("SJUIPanel");
}

}  // namespace globelens
