#include "app/ar/ARCamera.h"

#include "engine/Engine.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/FocusMode.h"

namespace globelens {

void ARCamera::onStart() {
    auto* ar = engine().system<tracker::ArEngine>();
    if (!ar)
        return;
    pause_ = ar->onPause([ar](bool paused) {
        if (!paused)
            ar->setFocusMode(tracker::FocusMode::ContinuousAuto);
    });
}

void ARCamera::onDestroy() {
    pause_.reset();
}

}  // namespace globelens
