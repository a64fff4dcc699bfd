#include "common/TopicComponentTypes.h"

#include <functional>

#include "app/core/TopicList.h"
#include "common/GlobeVariant.h"
#include "common/NormalVector.h"
#include "common/PlayAni.h"
#include "common/ShowStand.h"
#include "common/TopicAreas.h"
#include "common/TopicImageCheck.h"
#include "common/TopicObj.h"
#include "common/TopicUIPanel.h"

namespace globelens {

void registerTopicFolders(engine::scenedata::ComponentFactory& factory);

namespace {

using engine::Component;
using engine::Node;
using engine::scenedata::ComponentFactory;

// A family class made for one topic; a topic folder's own class of that name comes first.
template <typename T>
void addFor(ComponentFactory& factory, const std::string& name, TopicArea area) {
    if (!factory.has(name))
        factory.add<Component>(name,
                               [area](Node& n) -> Component& { return n.addComponent<T>(area); });
}

}  // namespace

void registerTopicComponents(ComponentFactory& factory) {
    registerTopicFolders(factory);
    for (const ListedTopic& topic : topicList()) {
        const TopicArea area = areaFor(topic.code);
        addFor<TopicBase>(factory, topic.code + "Base", area);
        addFor<TopicImageCheck>(factory, topic.code + "ImageCheck", area);
        if (!topic.family)
            continue;
        if (!factory.has(topic.control))
            factory
                .add<TopicControl>(
                    topic.control,
                    [area](Node& n) -> TopicControl& { return n.addComponent<TopicControl>(area); })
                .field("Mask", &TopicControl::Mask)
                .field("Earth", &TopicControl::Earth);
        addFor<TopicObj>(factory, topic.code + "Obj", area);
        addFor<TopicUIPanel>(factory, topic.code + "UIPanel", area);
    }

    factory.add<NormalVector>("NormalVector").field("OldAngle", &NormalVector::OldAngle);
    factory.add<PlayAni>("PlayAni")
        .field("IdleAniList", &ClipLists::IdleAniList)
        .field("CallAniList", &ClipLists::CallAniList);
    factory.add<ShowStand>("ShowStand")
        .field("ClearOf", &ShowStand::ClearOf)
        .field("Gap", &ShowStand::Gap);
    factory.add<GlobeVariant>("GlobeVariant")
        .field("Earth", &GlobeVariant::Earth)
        .field("FirstTarget", &GlobeVariant::FirstTarget)
        .field("LastTarget", &GlobeVariant::LastTarget);
}

}  // namespace globelens

// The topic folders' managers and registrations, as the build found them.
#include "TopicFolders.inc"
