/*
 * Holds what the fields of one file share while it is built: error wording, path lookup and the
 * queue of references. FieldValue reports through fail and queues its references in deferred;
 * runDeferred later runs them, and they call resolve. That run has to wait until the tree is
 * complete, because a path may name a node that is built after the field that refers to it.
 */
#include "BuildScope.h"

#include "engine/Node.h"
#include "engine/scenedata/SceneDataError.h"

namespace engine::scenedata::detail {

std::string BuildScope::message(std::string_view nodePath, std::string_view problem) const {
    std::string m = source + ": ";
    if (!nodePath.empty())
        m += "node \"" + std::string(nodePath) + "\": ";
    m += problem;
    m += context;
    return m;
}

void BuildScope::fail(std::string_view nodePath, std::string_view problem) const {
    throw SceneDataError(message(nodePath, problem));
}

namespace {

// The one child of that name; null with the problem set when there is none or several.
Node* uniqueChild(const Node& parent, std::string_view name, std::string_view parentPath,
                  std::string& problem) {
    Node* found = nullptr;
    int count = 0;
    for (Node* c : parent.children()) {
        if (c->name() == name) {
            found = c;
            ++count;
        }
    }
    const std::string where =
        parentPath.empty() ? "the root" : "\"" + std::string(parentPath) + "\"";
    if (count == 0)
        problem = where + " has no child \"" + std::string(name) + "\"";
    else if (count > 1)
        problem = where + " has " + std::to_string(count) + " children named \"" +
                  std::string(name) + "\"";
    // With duplicates, found holds the last match, so the count decides and an ambiguous name
    // never resolves.
    return count == 1 ? found : nullptr;
}

}  // namespace

Node* BuildScope::resolve(std::string_view path, std::string& problem) const {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The <= lets a trailing slash yield a final empty part: "A/" gives "A" and "", which is
    // rejected below.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // Tested before the empty-part check, so a template can refer to its own root; in a scene an
    // empty path is an error.
    if (root && (path.empty() || path == "."))
        return root;
    for (auto part : parts) {
        if (part.empty()) {
            problem = "has an empty part";
            return nullptr;
        }
    }
    Node* node = root;
    std::string walked;
    std::size_t i = 0;
    if (!root) {
        int count = 0;
        for (Node* r : roots) {
            if (r->name() == parts[0]) {
                node = r;
                ++count;
            }
        }
        if (count != 1) {
            problem = count == 0 ? "the scene has no root \"" + std::string(parts[0]) + "\""
                                 : "the scene has " + std::to_string(count) + " roots named \"" +
                                       std::string(parts[0]) + "\"";
            return nullptr;
        }
        walked = std::string(parts[0]);
        // The first part named the scene root, so the walk goes on with the second; in a template
        // it starts at the first.
        i = 1;
    }
    for (; i < parts.size(); ++i) {
        node = uniqueChild(*node, parts[i], walked, problem);
        if (!node)
            return nullptr;
        walked += (walked.empty() ? "" : "/") + std::string(parts[i]);
    }
    return node;
}

void BuildScope::runDeferred() {
    // Moved out first, so work queued by a callback goes into the emptied list and cannot disturb
    // this loop; it waits for another call.
    auto work = std::move(deferred);
    deferred.clear();
    for (auto& f : work)
        f();
}

}  // namespace engine::scenedata::detail
