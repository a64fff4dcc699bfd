#include "engine/scene3d/PortraitPosition.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine {

void PortraitPosition::apply() {
    const Vec2 screen = engine().input().screenSize();
    const bool portrait = screen.y > screen.x;
    if (portrait == applied_ || !other_)
        return;
    Transform& t = node().transform();
    const Vec3 own = t.localPosition();
    t.setLocalPosition(*other_);
    other_ = own;
    applied_ = portrait;
}

}  // namespace engine
