// The scene-data loader: any text builds a scene and a template from the packaged component
// types, or throws SceneDataError (or JsonError) naming the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/scenedata/ComponentFactory.h"
#include "engine/scenedata/Scene3dComponents.h"
#include "engine/scenedata/SceneDataError.h"
#include "engine/scenedata/SceneDataLoader.h"
#include "engine/scenedata/UiComponents.h"

namespace {

struct World {
    engine::Engine engine;
    std::shared_ptr<engine::scenedata::ComponentFactory> factory =
        std::make_shared<engine::scenedata::ComponentFactory>();
    engine::scenedata::SceneDataLoader loader{
        std::make_shared<engine::Resources>(GLOBELENS_ASSETS_DIR), factory};

    World() {
        engine::scenedata::registerUiComponents(*factory);
        engine::scenedata::registerScene3dComponents(*factory);
        loader.install(engine);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        engine::Scene scene(world.engine, "Fuzz");
        world.loader.buildSceneFromText(text, "fuzz", scene);
    } catch (const engine::scenedata::SceneDataError&) {
    } catch (const engine::JsonError&) {
    }
    try {
        engine::Scene scene(world.engine, "FuzzTemplate");
        engine::Node& root = scene.createNode("root");
        world.loader.buildTemplateFromText(text, "fuzz", root);
    } catch (const engine::scenedata::SceneDataError&) {
    } catch (const engine::JsonError&) {
    }
    return 0;
}
