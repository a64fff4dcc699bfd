#include "XZ/XZManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerXZTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<XZManager>());
}

}  // namespace globelens
