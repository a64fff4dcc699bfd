#pragma once

namespace engine::scenedata {
class ComponentFactory;
}

namespace globelens {

// Registers ImageTargetManager and DataSetLoadController for the scene data.
void registerDatasetComponents(engine::scenedata::ComponentFactory& factory);

}  // namespace globelens
