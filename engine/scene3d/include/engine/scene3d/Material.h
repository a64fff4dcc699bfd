#pragma once

#include <string>

#include "engine/scene3d/Rgba.h"

namespace engine {

// How a mesh looks: a texture (a picture resource path; empty for none) tinted by a colour.
// Materials are values: giving one to a renderer copies it.
struct Material {
    std::string name;
    std::string texturePath;
    Rgba color;

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
