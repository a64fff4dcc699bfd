#pragma once

namespace engine::scenedata {
class ComponentFactory;
}

namespace globelens {

// Makes the AR components available to scene data: the AR engine's "ImageTarget" (field
// trackableName), "ArCamera" and "TurnOffRendering", and the app's "ImageTrackableEventHandler",
// "ARCamera" and "BIMInScene".
void registerArComponents(engine::scenedata::ComponentFactory& factory);

}  // namespace globelens
