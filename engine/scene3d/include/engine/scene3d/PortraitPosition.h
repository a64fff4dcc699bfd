#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/math/Vector.h"

namespace engine {

// Another local position for its node while the screen is taller than it is wide: a fixed
// camera that looks past a side panel on a wide screen looks from above a bottom one on a tall
// screen. The node's own position comes back when the screen turns wide again. Applied when
// the node is enabled and before every frame is drawn.
class PortraitPosition : public Component {
  public:
    void setPosition(Vec3 position) { other_ = position; }
    bool applied() const { return applied_; }
    void apply();

  protected:
    void onEnable() override { apply(); }
    void onLateUpdate() override { apply(); }

  private:
    // The position not in place: the portrait one until applied, then the node's own.
    std::optional<Vec3> other_;
    bool applied_ = false;
};

}  // namespace engine
