#include "JZ/JZManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerJZTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<JZManager>());
}

}  // namespace globelens
