#pragma once

#include "engine/Component.h"
#include "engine/math/Vector.h"

namespace globelens {

// The local angles a show object takes when it is chosen.
class NormalVector : public engine::Component {
  public:
    engine::Vec3 OldAngle;
};

}  // namespace globelens
