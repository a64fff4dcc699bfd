#pragma once

namespace engine::scenedata {
class ComponentFactory;
}

namespace globelens {

// Makes the input components available to scene data under their class names.
void registerInputComponents(engine::scenedata::ComponentFactory& factory);

}  // namespace globelens
