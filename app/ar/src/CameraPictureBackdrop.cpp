#include "app/ar/CameraPictureBackdrop.h"

#include "engine/Node.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/CameraPicture.h"

namespace globelens {

void CameraPictureBackdrop::onEnable() {
    engine::WeakRef<tracker::ArCamera> camera(node().getComponent<tracker::ArCamera>());
    setSource([camera] {
        auto picture = camera ? camera->latestPicture() : nullptr;
        if (!picture)
            return engine::BackdropFrame{};
        return engine::BackdropFrame{picture->width,      picture->height,
                                     picture->channels(), picture->pixels.data(),
                                     picture->frameIndex, picture};
    });
    engine::CameraBackdrop::onEnable();
}

}  // namespace globelens
