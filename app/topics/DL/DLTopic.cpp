#include "DL/DL.h"
#include "common/TopicAreas.h"
#include "common/TopicComponentTypes.h"

namespace globelens {

void registerDLTopic(engine::scenedata::ComponentFactory& factory) {
    bindTopicArea(areaOf<DLManager>());
    addTopicControl<DLControl>(factory, "DLControl");
}

}  // namespace globelens
