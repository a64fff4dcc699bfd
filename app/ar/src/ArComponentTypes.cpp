#include "app/ar/ArComponentTypes.h"

#include "app/ar/ARCamera.h"
#include "app/ar/BIMInScene.h"
#include "app/ar/CameraPictureBackdrop.h"
#include "app/ar/ImageTrackableEventHandler.h"
#include "app/ar/TrackingNote.h"
#include "engine/scenedata/ComponentFactory.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ImageTarget.h"
#include "tracker/ar/TurnOffRendering.h"

namespace globelens {

void registerArComponents(engine::scenedata::ComponentFactory& factory) {
    factory.add<tracker::ImageTarget>("ImageTarget")
        .field("trackableName", &tracker::ImageTarget::setTrackableName);
    factory.add<tracker::ArCamera>("ArCamera");
    factory.add<tracker::TurnOffRendering>("TurnOffRendering");
    factory.add<ImageTrackableEventHandler>("ImageTrackableEventHandler");
    factory.add<ARCamera>("ARCamera");
    factory.add<CameraPictureBackdrop>("CameraPictureBackdrop");
    factory.add<BIMInScene>("BIMInScene").field("InScene", &BIMInScene::InScene);
    factory.add<TrackingNote>("TrackingNote");
}

}  // namespace globelens
