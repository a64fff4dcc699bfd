#include "SC/SCManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerSCTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<SCManager>());
}

}  // namespace globelens
