#pragma once

namespace engine::scenedata {
class ComponentFactory;
}

namespace globelens {

// Makes every topic's components available to scene data under their class names.
void registerTopicComponents(engine::scenedata::ComponentFactory& factory);

}  // namespace globelens
