#include "app/main/NodeLookup.h"

#include <charconv>

#include "app/input/OnButtonPressed.h"
#include "app/main/ScriptError.h"
#include "app/shell/UI_Manager.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace globelens {

namespace {

// The base name and the steps after it.
struct Steps {
    std::string_view base;
    std::string_view rest;
};

Steps split(std::string_view name) {
    const auto at = name.find_first_of("[/");
    if (at == std::string_view::npos || at == 0)
        return {name, {}};
    return {name.substr(0, at), name.substr(at)};
}

}  // namespace

std::vector<engine::Node*> lookUp(engine::Engine& engine, std::string_view name) {
    const Steps steps = split(name);
    std::vector<engine::Node*> found = engine.findAll(steps.base);
    std::string_view rest = steps.rest;
    while (!rest.empty()) {
        std::vector<engine::Node*> next;
        if (rest.front() == '[') {
            const auto close = rest.find(']');
            if (close == std::string_view::npos)
                throw ScriptError("\"" + std::string(name) + "\" has a [ without its ]");
            const std::string value(rest.substr(1, close - 1));
            rest.remove_prefix(close + 1);
            for (engine::Node* container : found)
                for (engine::Node* child : container->children())
                    if (auto* button = child->getComponent<OnButtonPressed>();
                        button && button->value == value)
                        next.push_back(child);
        } else {
            rest.remove_prefix(1);
            const auto end = rest.find_first_of("[/");
            const std::string_view digits = rest.substr(0, end);
            std::size_t index = 0;
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
                throw ScriptError("\"" + std::string(name) + "\": after / comes a child number");
            rest.remove_prefix(digits.size());
            for (engine::Node* container : found)
                if (index < container->childCount())
                    next.push_back(&container->child(index));
        }
        found = std::move(next);
    }
    return found;
}

engine::Node* pick(const std::vector<engine::Node*>& found, std::string_view name) {
    if (found.empty())
        return nullptr;
    if (UI_Manager::HasInstance()) {
        engine::Node* member = UI_Manager::GetInstance().GetGameObject(name);
        for (engine::Node* n : found)
            if (n == member && n->isLive())
                return n;
    }
    for (engine::Node* n : found)
        if (n->isLive())
            return n;
    return found.front();
}

std::string pathOf(const engine::Node& node) {
    std::string path = node.name();
    for (const engine::Node* p = node.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

}  // namespace globelens
