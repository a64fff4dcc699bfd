#include "app/core/SceneNames.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "app/core/TopicList.h"

namespace globelens {

namespace {

// The shell's scenes; the topics' come from the list of topics.
constexpr std::array<std::string_view, 3> kShellNames{"Main", "Load", "Choose"};
constexpr std::int32_t kFirst = 10;

std::int32_t parseValue(std::string_view text, const char* what) {
    for (std::size_t i = 0; i < kShellNames.size(); ++i)
        if (kShellNames[i] == text)
            return kFirst + static_cast<std::int32_t>(i);
    if (const ListedTopic* topic = findTopic(text))
        return topic->scene;
    // A decimal number stands for the value it spells.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (!digits.empty() && digits.front() != '+') {
        std::int32_t value = 0;
        const char* end = digits.data() + digits.size();
        auto [ptr, ec] = std::from_chars(digits.data(), end, value);
        if (ec == std::errc() && ptr == end)
            return value;
    }
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a " + what + " name");
}

std::string printValue(std::int32_t value) {
    if (value >= kFirst && value < kFirst + static_cast<std::int32_t>(kShellNames.size()))
        return std::string(kShellNames[static_cast<std::size_t>(value - kFirst)]);
    if (const ListedTopic* topic = findTopicByScene(value))
        return topic->code;
    return std::to_string(value);
}

}  // namespace

BranchID_SenceManager_Sence parseSceneName(std::string_view text) {
    return static_cast<BranchID_SenceManager_Sence>(parseValue(text, "scene"));
}

BranchID_UIManager_UIPlane parsePlaneName(std::string_view text) {
    return static_cast<BranchID_UIManager_UIPlane>(parseValue(text, "plane"));
}

std::string toString(BranchID_SenceManager_Sence scene) {
    return printValue(static_cast<std::int32_t>(scene));
}

std::string toString(BranchID_UIManager_UIPlane plane) {
    return printValue(static_cast<std::int32_t>(plane));
}

}  // namespace globelens
