#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace engine::scenedata::detail {

// One file being built: where its errors point and what its node paths are relative to.
struct BuildScope {
    // The file's resource path (or the name given to text built directly).
    std::string source;
    // Appended to every error: where the file was included from, outermost last.
    std::string context;
    // A template's root (paths are below it), or null for a scene.
    Node* root = nullptr;
    // A scene's root nodes made by this file (paths start with one of their names).
    std::vector<Node*> roots;
    // Reference resolutions, run once the file's tree is built.
    std::vector<std::function<void()>> deferred;

    // "<source>: node "<path>": <problem><context>", or without the node when the path is empty.
    std::string message(std::string_view nodePath, std::string_view problem) const;
    [[noreturn]] void fail(std::string_view nodePath, std::string_view problem) const;

    // The node a reference path names; the problem text when there is none.
    Node* resolve(std::string_view path, std::string& problem) const;

    void runDeferred();
};

}  // namespace engine::scenedata::detail
