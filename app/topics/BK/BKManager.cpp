#include "BK/BKManager.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace globelens {

BKManager::BKManager() {
    ParseBKJson();
}

void BKManager::ParseBKJson() {
    const std::string path = "File/Json/BK";
    const auto text = engine::Engine::current().service<engine::Resources>().text(path);
    if (!text)
        throw std::runtime_error(path + " is not in the package");
    // The whole bank, for a log file; it would flood the terminal.
    engine::Log::debug(*text);
    const auto doc = engine::JsonDocument::parse(*text, path);
    for (const auto& element : engine::requireArray(doc.rootObject(), "BKs")) {
        const auto entry = element.asObject();
        const std::string key = engine::requireText(entry, "index");
        const auto add = [&](Table& table, const char* member) {
            if (!table.emplace(key, engine::requireText(entry, member)).second)
                entry.fail("index \"" + key + "\" is used twice");
        };
        add(BKtopic, "topic");
        add(BKA, "A.");
        add(BKB, "B.");
        add(BKC, "C.");
        add(BKAnswer, "Answer");
    }
}

}  // namespace globelens
