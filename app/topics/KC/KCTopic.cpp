#include "KC/KCManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerKCTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<KCManager>());
}

}  // namespace globelens
