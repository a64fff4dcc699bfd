#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/System.h"
#include "engine/scene3d/Material.h"

namespace engine {

// The named materials of the package, so that scene data and code can give a renderer a
// material by name ("Mask", "Earth"). Added to the engine as a system.
class MaterialLibrary : public System {
  public:
    // Replaces a material of the same name.
    void add(Material material);
    bool has(std::string_view name) const;
    const Material* find(std::string_view name) const;

  private:
    std::map<std::string, Material, std::less<>> materials_;
};

}  // namespace engine
