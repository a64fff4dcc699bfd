#pragma once

#include "engine/scenedata/ComponentFactory.h"

namespace engine::scenedata {

// Registers the engine's 3D components under their class names ("Camera", "MeshRenderer",
// "SphereCollider", "BoxCollider", "Animation", "Animator"); docs/scene-data.md lists their
// fields and the form of animation clips.
void registerScene3dComponents(ComponentFactory& factory);

}  // namespace engine::scenedata
