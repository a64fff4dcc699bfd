#pragma once

#include <string>

#include "engine/Component.h"

namespace globelens {

// One globe style of a topic scene, on the controller's child of that style: the map of the
// globe that floats in front of the fixed camera, and the image targets printed on that globe
// (FirstTarget to LastTarget), the only ones the tracker searches for while the style is shown.
class GlobeVariant : public engine::Component {
  public:
    // The material of the globe's mesh in no-camera mode.
    std::string Earth = "Earth";
    int FirstTarget = 1;
    int LastTarget = 14;

    // Arms this style's targets with the AR engine, for this scene and the ones after it until
    // another style is armed.
    void arm() const;
};

}  // namespace globelens
