#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifeline.h"
#include "engine/Transform.h"

namespace engine {

class Engine;
class Scene;

// A named object of the scene graph: an active flag, a transform, ordered children and
// components. Nodes are owned by their parent or, for roots, by their scene.
class Node : public Tracked {
  public:
    Node(Engine& engine, Scene* scene, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Active in the hierarchy of a loaded scene: its components run.
    bool isLive() const;
    bool isPendingDestroy() const { return pendingDestroy_; }
    // Marked for destruction, itself or with an ancestor, or being destroyed now: it will not
    // see the next frame.
    bool isGoingAway() const;

    Node* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Node& child(std::size_t index) const { return *children_.at(index); }
    std::vector<Node*> children() const;
    // The first direct child with that name, active or not.
    Node* findChild(std::string_view name) const;
    std::size_t siblingIndex() const;
    Node& root();

    // Moves the node under `parent` (null: a root of its current scene). With keepWorldPose
    // the local pose is recomputed so the node stays where it is in the world; without it the
    // local values are kept and the node moves with its new parent.
    void setParent(Node* parent, bool keepWorldPose = true);
    Node& createChild(std::string name);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    Engine& engine() const { return engine_; }

    template <typename T, typename... Args>
    T& addComponent(Args&&... args);
    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    // This node first, then descendants depth-first; inactive ones only when asked.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent() const;
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_.at(index); }

    // Marks the node for destruction at the end of the current frame.
    void destroy();

    // Visits this node and every descendant, parents before children.
    void forEachInTree(const std::function<void(Node&)>& visit);

  private:
    friend class Engine;
    friend class Scene;

    Component& attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> detach();
    void adoptInto(Node* parent, Scene* scene, std::unique_ptr<Node> self);
    void setSceneRecursive(Scene* scene);

    Engine& engine_;
    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool pendingDestroy_ = false;
    bool dying_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

template <typename T, typename... Args>
T& Node::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    // Owned as a Component from the start: no unique_ptr<T> to instantiate for every type.
    T* created = new T(std::forward<Args>(args)...);
    attach(std::unique_ptr<Component>(created));
    return *created;
}

template <typename T>
T* Node::getComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Node::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyed_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
    return out;
}

template <typename T>
T* Node::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (auto* t = getComponent<T>())
        return t;
    for (const auto& child : children_) {
        if (auto* t = child->getComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy())
        return out;
    for (auto* t : getComponents<T>())
        out.push_back(t);
    for (const auto& child : children_) {
        for (auto* t : child->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    }
    return out;
}

template <typename T>
T* Node::getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (auto* t = n->getComponent<T>())
            return t;
    }
    return nullptr;
}

template <typename T>
T* Component::getComponent() const {
    return node_->getComponent<T>();
}

}  // namespace engine
