#include "TQ/TQManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerTQTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<TQManager>());
}

}  // namespace globelens
