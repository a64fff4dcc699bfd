#include "common/TopicScene.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "tracker/ar/ArCamera.h"

namespace globelens::topicscene {

float viewingDistance(float fieldOfViewDegrees) {
    return 0.3575f / std::tan(fieldOfViewDegrees * 0.5f * 0.017453292f);
}

float mainFieldOfView() {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->fieldOfView() : 60.0f;
}

void hideChildren(engine::Node& node) {
    for (engine::Node* child : node.children())
        child->setActive(false);
}

void setActive(engine::Node* node, bool active) {
    if (node)
        node->setActive(active);
}

void setArCamera(engine::Node* node, bool on) {
    if (!node)
        return;
    if (auto* camera = node->getComponent<tracker::ArCamera>())
        camera->setEnabled(on);
}

void resetLocalPose(engine::Node& node) {
    node.transform().setLocalPosition({0, 0, 0});
    node.transform().setLocalEulerAngles({0, 0, 0});
    node.transform().setLocalScale({1, 1, 1});
}

void setGlobeMaterial(engine::Node& globe, const std::string& material) {
    if (globe.childCount() == 0)
        return;
    if (auto* mesh = globe.child(0).getComponent<engine::MeshRenderer>())
        mesh->setMaterialByName(material);
}

}  // namespace globelens::topicscene
