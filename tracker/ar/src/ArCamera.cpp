#include "tracker/ar/ArCamera.h"

#include "LiveList.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "tracker/ar/ArEngine.h"

namespace tracker {

std::shared_ptr<const CameraPicture> ArCamera::latestPicture() const {
    return isRunning() ? engine().system<ArEngine>()->latestPicture() : nullptr;
}

bool ArCamera::isRunning() const {
    const auto* ar = engine().system<ArEngine>();
    return ar && ar->isCameraRunning() && ar->camera() == this;
}

void ArCamera::onEnable() {
    detail::LiveList<ArCamera>::add(this);
    if (auto* ar = engine().system<ArEngine>())
        ar->cameraChanged();
    else
        engine::Log::warning("AR camera on \"" + node().name() + "\" has no AR engine to run");
}

void ArCamera::onDisable() {
    detail::LiveList<ArCamera>::remove(this);
    // Switched off, it shows no picture: its node's camera goes back to its field of view.
    if (auto* view = node().getComponent<engine::Camera>())
        view->clearPictureIntrinsics();
    if (auto* ar = engine().system<ArEngine>())
        ar->cameraChanged();
}

}  // namespace tracker
