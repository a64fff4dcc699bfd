#include "engine/scene3d/Scene3d.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "engine/scene3d/PointerSystem.h"
#include "engine/scene3d/VisibilitySystem.h"

namespace engine {

void addScene3dSystems(Engine& engine) {
    if (!engine.system<MaterialLibrary>())
        engine.addSystem(std::make_shared<MaterialLibrary>());
    if (!engine.system<PointerSystem>())
        engine.addSystem(std::make_shared<PointerSystem>());
    if (!engine.system<VisibilitySystem>())
        engine.addSystem(std::make_shared<VisibilitySystem>());
}

}  // namespace engine
