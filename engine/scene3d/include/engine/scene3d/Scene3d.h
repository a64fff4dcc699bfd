#pragma once

namespace engine {

class Engine;

// Adds the systems 3D content needs to run: the material library, touch picking on colliders
// and the visibility checks. Call once, after making the engine.
void addScene3dSystems(Engine& engine);

}  // namespace engine
