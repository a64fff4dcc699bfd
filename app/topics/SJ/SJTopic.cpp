#include "SJ/SJ.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerSJTopic(engine::scenedata::ComponentFactory& factory) {
    bindTopicArea(areaOf<SJManager>());
    factory.add<SJObjCheck>("SJObjCheck");
    factory.add<SJUIPanel>("SJUIPanel");
}

}  // namespace globelens
