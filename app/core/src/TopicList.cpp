#include "app/core/TopicList.h"

#include "engine/Json.h"

namespace globelens {

const std::vector<ListedTopic>& topicList() {
    static const std::vector<ListedTopic> list = [] {
        std::vector<ListedTopic> out;
        const auto doc = engine::JsonDocument::parse(topicListText(), "File/Json/Topics");
        for (const auto& element : engine::requireArray(doc.rootObject(), "Topics")) {
            const auto entry = element.asObject();
            ListedTopic t;
            t.code = std::string(engine::requireString(entry, "code"));
            t.manager = static_cast<std::uint32_t>(engine::requireInteger(entry, "manager"));
            t.scene = static_cast<std::int32_t>(engine::requireInteger(entry, "scene"));
            const auto title = engine::requireObject(entry, "title");
            t.titleZh = std::string(engine::requireString(title, "zh"));
            t.titleEn = std::string(engine::requireString(title, "en"));
            t.control = std::string(engine::optionalString(entry, "control").value_or(""));
            if (t.control.empty())
                t.control = t.code + "Control";
            if (const auto family = entry.find("family")) {
                const auto f = family->asObject();
                t.family = true;
                t.style.show = std::string(engine::requireString(f, "show"));
                t.style.noCamera = std::string(engine::requireString(f, "noCamera"));
                for (const auto& clip : engine::requireArray(f, "narration"))
                    t.style.narration.push_back(static_cast<int>(clip.asInteger()));
                t.style.cry = f.require("cry").asBool();
                t.style.photoPage = f.require("photoPage").asBool();
                t.style.showPage = f.require("showPage").asBool();
            }
            for (const auto& seen : out)
                if (seen.code == t.code || seen.scene == t.scene)
                    entry.fail("repeats the code or scene of " + seen.code);
            out.push_back(std::move(t));
        }
        return out;
    }();
    return list;
}

const ListedTopic* findTopic(std::string_view code) {
    for (const auto& t : topicList())
        if (t.code == code)
            return &t;
    return nullptr;
}

const ListedTopic* findTopicByManager(std::string_view managerClass) {
    constexpr std::string_view suffix = "Manager";
    if (!managerClass.ends_with(suffix))
        return nullptr;
    managerClass.remove_suffix(suffix.size());
    return findTopic(managerClass);
}

const ListedTopic* findTopicByScene(std::int32_t scene) {
    for (const auto& t : topicList())
        if (t.scene == scene)
            return &t;
    return nullptr;
}

}  // namespace globelens
