#pragma once

#include "engine/scenedata/ComponentFactory.h"

namespace engine::scenedata {

// Registers the engine's UI components under their class names ("Canvas", "Text", "Image",
// "RawImage", "Toggle", "Dropdown", "Slider", "InputField", "ScrollView", "RectMask",
// "RectTransform"), with fields named like their accessors (docs/scene-data.md lists them).
void registerUiComponents(ComponentFactory& factory);

}  // namespace engine::scenedata
