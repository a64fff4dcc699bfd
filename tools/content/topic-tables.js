// The list of topics and the content tables of the topics that have one (a family member, or the
// topic of place markers), as the Node content tools read them; TopicTables.h here is the C++
// tools' reader of the same tables.
"use strict";
const fs = require("fs");
const path = require("path");

const folder = path.join(__dirname, "..", "..", "assets", "File", "Json");

function table(name) {
  return JSON.parse(fs.readFileSync(path.join(folder, `${name}.json`), "utf8"));
}

// Every topic with a content table, in the list's order: {code, topic, entries}, each entry
// {key, object} with its "index" as text for key.
function contentTopics() {
  return table("Topics").Topics.filter((t) => t.family || t.markers).map((topic) => ({
    code: topic.code,
    topic,
    entries: table(topic.code)[`${topic.code}s`].map((object) => ({ key: String(object.index), object })),
  }));
}

module.exports = { contentTopics };
