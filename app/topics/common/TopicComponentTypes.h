#pragma once

#include <string>

#include "common/TopicControl.h"
#include "engine/Node.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

// Makes every topic's components available to scene data under their class names: the family's
// for each topic of the list, and those of the topics with classes of their own (each topic
// folder's register<CODE>Topic, found by the build).
void registerTopicComponents(engine::scenedata::ComponentFactory& factory);

// A controller class registered with the fields every controller has.
template <typename Control>
void addTopicControl(engine::scenedata::ComponentFactory& factory, const std::string& name) {
    factory
        .add<TopicControl>(
            name, [](engine::Node& n) -> TopicControl& { return n.addComponent<Control>(); })
        .field("Mask", &TopicControl::Mask)
        .field("Earth", &TopicControl::Earth);
}

}  // namespace globelens
