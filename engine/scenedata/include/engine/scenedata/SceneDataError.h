#pragma once

#include <stdexcept>

namespace engine::scenedata {

// Scene data that cannot be built: malformed JSON, an unknown component type or field, a value
// of the wrong type, a reference that names no node. The message names the file and the node
// path, e.g. `Templates/Main: node "Main/SetPanel": unknown component type "Togle"`.
class SceneDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::scenedata
