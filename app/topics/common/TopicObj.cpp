#include "common/TopicObj.h"

#include "app/core/BranchIds.h"
#include "engine/scene3d/Camera.h"

namespace globelens {

void TopicObj::Press() {
    EventArgs.notification = node().name();
    area().SendMsg(TopicBranch::Choose, EventArgs);
}

float facingAngle(const engine::Node& object) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return 180.0f;
    const engine::Vec3 view = camera->node().transform().forward().normalized();
    const engine::Vec3 back = -object.transform().forward().normalized();
    return engine::angleBetween(view, back);
}

}  // namespace globelens
