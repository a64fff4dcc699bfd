#pragma once

namespace engine::scenedata {
class ComponentFactory;
}

namespace globelens {

// Makes the shell's components available to scene data under their class names.
void registerShellComponents(engine::scenedata::ComponentFactory& factory);

}  // namespace globelens
