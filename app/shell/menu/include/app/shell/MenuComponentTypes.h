#pragma once

namespace engine::scenedata {
class ComponentFactory;
}

namespace globelens {

// Makes the main menu's and the chooser's components available to scene data.
void registerMenuComponents(engine::scenedata::ComponentFactory& factory);

}  // namespace globelens
