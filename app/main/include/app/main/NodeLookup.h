#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace globelens {

// Finds the objects a journey names, among the loaded scenes, inactive ones included:
//   NAME               every object of that name
//   CONTAINER[VALUE]   the children of CONTAINER whose press-and-hold button has that value
//   CONTAINER/N        the N-th child of CONTAINER, counting from 0
// The last two can follow each other ("ChooseContent[JQ]/1").
std::vector<engine::Node*> lookUp(engine::Engine& engine, std::string_view name);

// The one to act on among those: a live one, the UI member of that name first (the object the
// app itself would find); else the first. Null when there is none.
engine::Node* pick(const std::vector<engine::Node*>& found, std::string_view name);

// "Main/MainStartBtn", for messages.
std::string pathOf(const engine::Node& node);

}  // namespace globelens
