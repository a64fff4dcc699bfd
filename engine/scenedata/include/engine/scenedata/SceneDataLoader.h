#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "engine/scenedata/ComponentFactory.h"

namespace engine {
class Engine;
class Node;
class Scene;
}  // namespace engine

namespace engine::scenedata {

// Parameters of a file with ${NAME} placeholders.
using Params = std::map<std::string, std::string, std::less<>>;

// Builds scenes and templates from JSON files under the assets root (the format is described in
// docs/scene-data.md). Scenes are the files "Scenes/<Name>"; a template is any file with a
// "root" node, by its resource path. Every failure throws SceneDataError naming the file and the
// node. Copies share their resources and factory.
class SceneDataLoader {
  public:
    static constexpr std::string_view kSceneFolder = "Scenes";
    // Includes and shapes nested deeper than this are taken for a cycle.
    static constexpr int kMaxNesting = 16;

    SceneDataLoader(std::shared_ptr<const Resources> resources,
                    std::shared_ptr<const ComponentFactory> factory);

    // The names of the scene files under "Scenes/", sorted.
    std::vector<std::string> sceneNames() const;
    // Builds "Scenes/<name>"; a missing file is an error.
    void buildScene(std::string_view name, Scene& scene) const;
    // Builds the template at the resource path into `root` (which keeps its name and active
    // flag); returns false when there is no such file.
    bool buildTemplate(std::string_view path, Node& root) const;

    // The same from text, with `source` naming it in errors.
    void buildSceneFromText(std::string_view text, std::string source, Scene& scene,
                            const Params& params = {}) const;
    void buildTemplateFromText(std::string_view text, std::string source, Node& root,
                               const Params& params = {}) const;

    // Registers every scene file with the engine's scene registry and makes template files a
    // source of its template registry.
    void install(Engine& engine) const;

  private:
    std::shared_ptr<const Resources> resources_;
    std::shared_ptr<const ComponentFactory> factory_;
};

}  // namespace engine::scenedata
