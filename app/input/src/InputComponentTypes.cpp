#include "app/input/InputComponentTypes.h"

#include "app/input/FingerTouch.h"
#include "app/input/HandControl.h"
#include "app/input/OnButtonPressed.h"
#include "engine/scenedata/ComponentFactory.h"
#include "engine/ui/RectTransform.h"

namespace globelens {

void registerInputComponents(engine::scenedata::ComponentFactory& factory) {
    factory.add<OnButtonPressed>("OnButtonPressed")
        .field("value", &OnButtonPressed::value)
        .field("delay", &OnButtonPressed::delay);
    factory.add<FingerTouch>("FingerTouch")
        .field("minScale", &FingerTouch::minScale)
        .field("maxScale", &FingerTouch::maxScale);
    factory.add<HandControl>("HandControl")
        .field("Frame", &HandControl::Frame)
        .field("FrameMargin", &HandControl::FrameMargin)
        .field("Clearance", &HandControl::Clearance);
}

}  // namespace globelens
