#include "DW/DWManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerDWTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<DWManager>());
}

}  // namespace globelens
