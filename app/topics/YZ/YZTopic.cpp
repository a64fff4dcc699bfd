#include "YZ/YZManager.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerYZTopic(engine::scenedata::ComponentFactory&) {
    bindTopicArea(areaOf<YZManager>());
}

}  // namespace globelens
