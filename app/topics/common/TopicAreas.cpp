#include "common/TopicAreas.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "app/core/SingletonRegistry.h"
#include "app/core/TopicList.h"
#include "common/ContentTopicManager.h"

namespace globelens {

// The topic folders' managers, bound before the first topic is looked up (made by the build).
void bindTopicFolders();

namespace {

// The manager of a topic that the list alone describes: the family's manager with a content
// table, under the manager id the list gives.
class ListedTopicManager final : public ContentTopicManagerBase {
  public:
    explicit ListedTopicManager(std::string_view className) : ContentTopicManagerBase(className) {}
};

std::map<std::string, TopicArea, std::less<>>& bound() {
    static std::map<std::string, TopicArea, std::less<>> areas;
    return areas;
}

std::recursive_mutex lockobj;
std::map<std::string, std::unique_ptr<ListedTopicManager>, std::less<>> listed;

TopicManagerBase& listedManager(std::string_view code) {
    std::lock_guard<std::recursive_mutex> guard(lockobj);
    if (auto it = listed.find(code); it != listed.end())
        return *it->second;
    const ListedTopic* topic = findTopic(code);
    if (!topic)
        throw std::out_of_range(std::string(code) + " is not a topic of the list");
    auto made = std::make_unique<ListedTopicManager>(topic->managerClass());
    ListedTopicManager& ref = *made;
    listed.emplace(std::string(code), std::move(made));
    SingletonRegistry::add([key = std::string(code)] {
        std::lock_guard<std::recursive_mutex> g(lockobj);
        listed.erase(key);
    });
    return ref;
}

}  // namespace

void bindTopicArea(TopicArea area) {
    bound().insert_or_assign(std::string(area.code), area);
}

TopicArea areaFor(std::string_view code) {
    static const bool folders = (bindTopicFolders(), true);
    (void)folders;
    if (auto it = bound().find(code); it != bound().end())
        return it->second;
    const ListedTopic* topic = findTopic(code);
    if (!topic)
        throw std::out_of_range(std::string(code) + " is not a topic of the list");
    return {&listedManager, topic->code};
}

}  // namespace globelens
