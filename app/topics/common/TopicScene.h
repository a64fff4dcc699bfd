#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace engine {
class Node;
}

namespace globelens {

// Helpers the topic controllers share.
namespace topicscene {

// How far in front of the fixed camera the globe and the show objects stand: at this distance
// a view of `fieldOfViewDegrees` is exactly 0.715 units high.
float viewingDistance(float fieldOfViewDegrees);
// The main camera's vertical field of view (60 without a main camera).
float mainFieldOfView();
void hideChildren(engine::Node& node);
void setActive(engine::Node* node, bool active);
// Switches the AR camera component on the node, if it has one.
void setArCamera(engine::Node* node, bool on);
void resetLocalPose(engine::Node& node);
// Gives the mesh on the first child of `globe` the named material.
void setGlobeMaterial(engine::Node& globe, const std::string& material);

}  // namespace topicscene
}  // namespace globelens
