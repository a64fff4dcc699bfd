/*
 * Loads the topic list once, on construction, then reads each content table from the resources as
 * the walk reaches its topic. A topic counts as having a table when it has a "family" or "markers"
 * member; others are skipped.
 */
#include "TopicTables.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

engine::JsonDocument topicList(const engine::Resources& resources) {
    auto list = resources.json("File/Json/Topics");
    if (!list)
        throw std::runtime_error("no list of topics (File/Json/Topics)");
    return std::move(*list);
}

}  // namespace

TopicTables::TopicTables(const engine::Resources& resources)
    : resources_(resources), list_(topicList(resources)) {}

void TopicTables::forEachContentTopic(const std::function<void(const ContentTopic&)>& visit) const {
    for (const engine::JsonValue member : topics()) {
        const engine::JsonObject topic = member.asObject();
        // When a topic has both members, "family" wins.
        std::optional<engine::JsonValue> settings = topic.find("family");
        if (!settings)
            settings = topic.find("markers");
        if (!settings)
            continue;
        const std::string code(engine::requireString(topic, "code"));
        const auto table = resources_.json("File/Json/" + code);
        // Topics earlier in the list have been visited by now, so a caller may have done part of
        // its work.
        if (!table)
            throw std::runtime_error("no content table for " + code + " (File/Json/" + code + ")");
        ContentTopic content{topic, code, settings->asObject(), {}};
        // The array is named after the code with an "s" added.
        for (const engine::JsonValue entry : table->rootObject().require(code + "s").asArray()) {
            const engine::JsonObject object = entry.asObject();
            content.entries.push_back({engine::requireText(object, "index"), object});
        }
        visit(content);
    }
}
