#include "VR/VR.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerVRTopic(engine::scenedata::ComponentFactory& factory) {
    bindTopicArea(areaOf<VRManager>());
    factory.add<VRObj>("VRObj").field("url", &VRObj::url);
}

}  // namespace globelens
