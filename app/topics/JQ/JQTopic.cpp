#include "JQ/JQManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerJQTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<JQManager>());
}

}  // namespace globelens
