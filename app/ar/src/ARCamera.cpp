#include "app/ar/ARCamera.h"

#include "engine/Engine.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/FocusMode.h"

namespace globelens {

void ARCamera::onStart() {
    auto* ar = engine().system<tracker::ArEngine>();
    if (!ar)
        return;
    pauseHandler_ = ar->addPauseHandler([ar](bool paused) {
        if (!paused)
            ar->setFocusMode(tracker::FocusMode::ContinuousAuto);
    });
}

void ARCamera::onDestroy() {
    if (pauseHandler_ == 0)
        return;
    if (auto* ar = engine().system<tracker::ArEngine>())
        ar->removePauseHandler(pauseHandler_);
}

}  // namespace globelens
