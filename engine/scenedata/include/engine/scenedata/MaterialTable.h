#pragma once

#include "engine/Json.h"

namespace engine {
class MaterialLibrary;
}

namespace engine::scenedata {

// Adds the materials of a packaged table to the library:
//
//   {"Materials": [{"name": "Mask", "color": "#7FC8FF40"},
//                  {"name": "Earth", "texture": "Pictures/Earth"}]}
//
// "name" is required; "texture" (a picture resource path) and "color" ("#RRGGBB" or
// "#RRGGBBAA", white when absent) are optional. A malformed table throws JsonError.
void loadMaterialTable(const JsonDocument& table, MaterialLibrary& library);

}  // namespace engine::scenedata
