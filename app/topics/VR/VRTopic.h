#pragma once

#include "VR/VR.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

// The VR classes with behaviour of their own, for scene data (called by the build's list of
// topic folders).
inline void registerVRTopic(engine::scenedata::ComponentFactory& factory) {
    factory.add<VRObj>("VRObj").field("url", &VRObj::url);
    factory.add<VRUIPanel>("VRUIPanel");
}

}  // namespace globelens
