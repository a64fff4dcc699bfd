#include "JT/JTManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerJTTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<JTManager>());
}

}  // namespace globelens
