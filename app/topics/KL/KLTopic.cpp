#include "KL/KL.h"
#include "common/TopicAreas.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerKLTopic(engine::scenedata::ComponentFactory& factory) {
    bindTopicArea(areaOf<KLManager>());
    factory.add<KLAni>("KLAni")
        .field("IdleAniList", &ClipLists::IdleAniList)
        .field("CallAniList", &ClipLists::CallAniList);
}

}  // namespace globelens
