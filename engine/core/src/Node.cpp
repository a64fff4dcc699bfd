#include "engine/Node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

Node::Node(Engine& engine, Scene* scene, std::string name)
    : engine_(engine), scene_(scene), name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so no component outlives the nodes beneath it.
    children_.clear();
    components_.clear();
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_)
            return false;
    return true;
}

bool Node::isLive() const {
    return scene_ && scene_->isLoaded() && activeInHierarchy();
}

bool Node::isGoingAway() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->pendingDestroy_ || n->dying_)
            return true;
    return false;
}

void Node::setActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    engine_.reconcile(*this);
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        out.push_back(c.get());
    return out;
}

Node* Node::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name)
            return c.get();
    return nullptr;
}

std::size_t Node::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return i;
    return 0;
}

Node& Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return *n;
}

Node& Node::createChild(std::string name) {
    auto child = std::make_unique<Node>(engine_, scene_, std::move(name));
    child->parent_ = this;
    Node& ref = *child;
    children_.push_back(std::move(child));
    // A bare node has no components yet, so there is nothing to enable.
    return ref;
}

std::unique_ptr<Node> Node::detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it == list.end())
        throw std::logic_error("node is not in its parent's list");
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

void Node::adoptInto(Node* parent, Scene* scene, std::unique_ptr<Node> self) {
    setSceneRecursive(scene);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        scene->roots_.push_back(std::move(self));
}

void Node::setParent(Node* parent, bool keepWorldPose) {
    if (parent == parent_)
        return;
    for (Node* p = parent; p; p = p->parent_)
        if (p == this)
            throw std::invalid_argument("cannot parent a node under itself");
    const Mat4 world = transform_.worldMatrix();
    Scene* target = parent ? parent->scene_ : scene_;
    auto self = detach();
    adoptInto(parent, target, std::move(self));
    if (keepWorldPose)
        transform_.setWorldPose(world);
    engine_.reconcile(*this);
}

Component& Node::attach(std::unique_ptr<Component> component) {
    component->node_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (isLive())
        engine_.activateComponent(ref);
    return ref;
}

void Node::destroy() {
    engine_.destroy(*this);
}

void Node::forEachInTree(const std::function<void(Node&)>& visit) {
    visit(*this);
    // Children may be added by the visitor; visit the ones present now.
    for (Node* c : children())
        c->forEachInTree(visit);
}

}  // namespace engine
