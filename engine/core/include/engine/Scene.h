#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Node;

// A set of root nodes loaded and unloaded together. Only loaded scenes run their components.
class Scene {
  public:
    Scene(Engine& engine, std::string name, bool persistent = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }
    Engine& engine() const { return engine_; }

    // A new root node, active.
    Node& createNode(std::string name);
    std::size_t rootCount() const { return roots_.size(); }
    Node& root(std::size_t i) const { return *roots_[i]; }
    std::vector<Node*> roots() const;

  private:
    friend class Engine;
    friend class Node;

    Engine& engine_;
    std::string name_;
    bool persistent_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
