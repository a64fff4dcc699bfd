#include "TQ/TQManager.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Resources.h"

namespace globelens {

void TQManager::ParseTQJson() {
    content.load(code());
    const auto& resources = engine::Engine::current().service<engine::Resources>();
    for (const char* path : {"File/Json/ChinaCity", "File/Json/WorldCity"}) {
        auto doc = resources.json(path);
        if (!doc)
            throw std::runtime_error(std::string(path) + " is not in the package");
        if (path[10] == 'C')
            cities.addChina(doc->rootArray());
        else
            cities.addWorld(doc->rootArray());
    }
}

}  // namespace globelens
