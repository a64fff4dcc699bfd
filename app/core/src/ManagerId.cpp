#include "app/core/ManagerId.h"

#include <array>
#include <utility>

#include "app/core/TopicList.h"

namespace globelens {

std::optional<ManagerId> managerIdByName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, ManagerId>, 20> table{{
        {"GameManager", ManagerId::GameManager}, {"Scene_Manager", ManagerId::Scene_Manager},
        {"UI_Manager", ManagerId::UI_Manager},   {"AudioManager", ManagerId::AudioManager},
        {"MainManager", ManagerId::MainManager}, {"ChooseManager", ManagerId::ChooseManager},
        {"KLManager", ManagerId::KLManager},     {"DWManager", ManagerId::DWManager},
        {"KCManager", ManagerId::KCManager},     {"JZManager", ManagerId::JZManager},
        {"JTManager", ManagerId::JTManager},     {"SCManager", ManagerId::SCManager},
        {"JQManager", ManagerId::JQManager},     {"XZManager", ManagerId::XZManager},
        {"DLManager", ManagerId::DLManager},     {"SJManager", ManagerId::SJManager},
        {"YZManager", ManagerId::YZManager},     {"VRManager", ManagerId::VRManager},
        {"BKManager", ManagerId::BKManager},     {"TQManager", ManagerId::TQManager},
    }};
    for (const auto& [n, id] : table)
        if (n == name)
            return id;
    // A topic of the list without an enumerator of its own.
    if (const ListedTopic* topic = findTopicByManager(name))
        return static_cast<ManagerId>(topic->manager);
    return std::nullopt;
}

}  // namespace globelens
