#include "BK/BK.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerBKTopic(engine::scenedata::ComponentFactory& factory) {
    bindTopicArea(areaOf<BKManager>());
    factory.add<BKImageCheck>("BKImageCheck");
}

}  // namespace globelens
