#include "common/TopicManager.h"

namespace globelens {

namespace {
std::string codeOf(std::string_view className) {
    constexpr std::string_view suffix = "Manager";
    if (className.ends_with(suffix))
        className.remove_suffix(suffix.size());
    return std::string(className);
}
}  // namespace

TopicManagerBase::TopicManagerBase(std::string_view className)
    : ManagerBase(className), code_(codeOf(className)) {}

engine::Node* TopicManagerBase::member(std::string_view suffix) const {
    std::string name = code_;
    name += suffix;
    return GetGameObject(name);
}

}  // namespace globelens
