#pragma once

// The list of topics and the content tables of the topics that have one, read through the app's
// own Resources, so that the content tools see the tables exactly as the app loads them
// (topic-tables.js here walks the same tables for the Node tools).

#include <functional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Resources.h"

// One object of a content table.
struct TopicEntry {
    std::string key;  // its "index", as text
    engine::JsonObject object;
};

// A topic with a content table: a family member, or the topic of place markers.
struct ContentTopic {
    engine::JsonObject topic;  // its member of the list of topics
    std::string code;
    engine::JsonObject settings;  // its "family" or "markers" member
    std::vector<TopicEntry> entries;
};

class TopicTables {
  public:
    // Reads File/Json/Topics; throws when it is missing or malformed.
    explicit TopicTables(const engine::Resources& resources);

    // Every topic of the list, in its order.
    engine::JsonArray topics() const { return list_.rootObject().require("Topics").asArray(); }

    // Calls `visit` for every topic with a content table, in the list's order. The views it is
    // given live only during the call. Throws when a table is missing or malformed.
    void forEachContentTopic(const std::function<void(const ContentTopic&)>& visit) const;

  private:
    const engine::Resources& resources_;
    engine::JsonDocument list_;
};
