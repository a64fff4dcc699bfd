#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace globelens {

// The differences of an ordinary family member that are data, as the list writes them (the
// topic family reads their meaning).
struct ListedFamily {
    std::string show;
    std::string noCamera;
    std::vector<int> narration;
    bool cry = false;
    bool photoPage = true;
    bool showPage = true;
};

// One topic of the list of topics (assets/File/Json/Topics.json, compiled into the app so that
// names and ids are known before anything is loaded).
struct ListedTopic {
    std::string code;
    std::uint32_t manager = 0;  // manager id
    std::int32_t scene = 0;     // value of its scene and plane name
    std::string titleZh;
    std::string titleEn;
    std::string control;  // its controller's class
    bool family = false;  // a member of the ordinary topic family
    ListedFamily style;   // when it is one

    std::string managerClass() const { return code + "Manager"; }
};

// Every topic, in chooser order.
const std::vector<ListedTopic>& topicList();
const ListedTopic* findTopic(std::string_view code);
const ListedTopic* findTopicByManager(std::string_view managerClass);
const ListedTopic* findTopicByScene(std::int32_t scene);
// The list as written (compiled in).
std::string_view topicListText();

}  // namespace globelens
