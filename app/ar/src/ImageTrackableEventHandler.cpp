#include "app/ar/ImageTrackableEventHandler.h"

#include "app/ar/ImageCheck.h"
#include "engine/Node.h"

namespace globelens {

namespace {
ImageCheck* checkOf(engine::Node& target) {
    return target.childCount() > 0 ? target.child(0).getComponent<ImageCheck>() : nullptr;
}
}  // namespace

void ImageTrackableEventHandler::onTrackingFound() {
    if (ImageCheck* check = checkOf(node()))
        check->OnTrackingFound();
}

void ImageTrackableEventHandler::onTrackingLost() {
    if (ImageCheck* check = checkOf(node()))
        check->OnTrackingLost();
}

}  // namespace globelens
