#include "engine/scene3d/MaterialLibrary.h"

namespace engine {

void MaterialLibrary::add(Material material) {
    std::string key = material.name;
    materials_.insert_or_assign(std::move(key), std::move(material));
}

bool MaterialLibrary::has(std::string_view name) const {
    return materials_.find(name) != materials_.end();
}

const Material* MaterialLibrary::find(std::string_view name) const {
    const auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

}  // namespace engine
