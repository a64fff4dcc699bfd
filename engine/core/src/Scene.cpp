#include "engine/Scene.h"

#include "engine/Node.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, bool persistent)
    : engine_(engine), name_(std::move(name)), persistent_(persistent) {}

Scene::~Scene() = default;

Node& Scene::createNode(std::string name) {
    auto node = std::make_unique<Node>(engine_, this, std::move(name));
    Node& ref = *node;
    roots_.push_back(std::move(node));
    return ref;
}

std::vector<Node*> Scene::roots() const {
    std::vector<Node*> out;
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

}  // namespace engine
