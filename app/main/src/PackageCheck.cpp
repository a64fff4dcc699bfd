#include "app/main/PackageCheck.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/core/SceneNames.h"
#include "app/main/AppRuntime.h"
#include "app/main/LaunchChecks.h"
#include "app/shell/UI_Manager.h"
#include "app/shell/UI_Plane.h"
#include "common/TopicContent.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace globelens {

namespace {

constexpr const char* kTables = "File/Json";

void checkTables(const engine::Resources& resources) {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(resources.root() / kTables, error)) {
        if (entry.path().extension() != ".json")
            continue;
        resources.json(std::string(kTables) + "/" + entry.path().stem().string());
    }
}

void checkPlanes(engine::Engine& eng, const engine::Resources& resources) {
    // Reads the plane table as the first scene will.
    const auto& planes = UI_Manager::GetInstance().UIPaths;
    // Built into a scene that never loads: no component of theirs runs.
    engine::Scene scratch(eng, "PackageCheck");
    for (const auto& [plane, path] : planes) {
        const std::string name = toString(plane);
        engine::Node& root = scratch.createNode(name);
        if (!eng.templates().build(path, root))
            throw std::runtime_error("the template \"" + path + "\" of the plane \"" + name +
                                     "\" is not in the package");
        if (!root.getComponent<UI_Plane>())
            throw std::runtime_error("the template \"" + path + "\" has no plane component");
        // The quiz and the weather topic read tables of their own.
        if (name == "BK" || name == "TQ" || name.size() != 2)
            continue;
        if (resources.resolve(std::string(kTables) + "/" + name, engine::ResourceKind::Text))
            TopicContent().load(name);
    }
}

}  // namespace

void checkPackagedContent(AppRuntime& app) {
    auto& eng = app.engine();
    const auto& resources = eng.service<engine::Resources>();
    try {
        checkTables(resources);
        checkPlanes(eng, resources);
    } catch (const std::exception& e) {
        throw LaunchError("the assets folder " + resources.root().string() +
                          " is damaged: " + e.what());
    }
}

}  // namespace globelens
