#include "common/TopicContent.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Resources.h"

namespace globelens {

void TopicContent::load(std::string_view code) {
    const std::string path = "File/Json/" + std::string(code);
    auto doc = engine::Engine::current().service<engine::Resources>().json(path);
    if (!doc)
        throw std::runtime_error(path + " is not in the package");
    const auto entries = engine::requireArray(doc->rootObject(), std::string(code) + "s");
    for (const auto& element : entries) {
        const auto entry = element.asObject();
        const std::string key = engine::requireText(entry, "index");
        if (ChineseNames.contains(key))
            entry.fail("index \"" + key + "\" is used twice");
        ChineseNames.emplace(key, std::string(engine::requireString(entry, "ChineseName")));
        EnglishNames.emplace(key, std::string(engine::requireString(entry, "EnglishName")));
        Introduces.emplace(key, std::string(engine::requireString(entry, "Introduce")));
    }
}

const std::string& lookup(const std::map<std::string, std::string, std::less<>>& table,
                          std::string_view key) {
    static const std::string none;
    auto it = table.find(key);
    return it == table.end() ? none : it->second;
}

}  // namespace globelens
