#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace globelens {

// Area managers. Each enumerator spells the class name of the manager that owns the id; the
// quiz and the weather topic share 1800.
enum class ManagerId : std::int32_t {
    GameManager = 0,
    Scene_Manager = 100,
    UI_Manager = 200,
    AudioManager = 300,
    MainManager = 400,
    ChooseManager = 500,
    KLManager = 600,
    DWManager = 700,
    KCManager = 800,
    JZManager = 900,
    JTManager = 1000,
    SCManager = 1100,
    JQManager = 1200,
    XZManager = 1300,
    DLManager = 1400,
    SJManager = 1500,
    YZManager = 1600,
    VRManager = 1700,
    BKManager = 1800,
    TQManager = 1800,
};

// The id whose enumerator is exactly `name`; nothing for any other text.
std::optional<ManagerId> managerIdByName(std::string_view name);

// Message keys use the unsigned form of every enumeration value.
template <typename E>
constexpr std::uint32_t key(E value) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

}  // namespace globelens
