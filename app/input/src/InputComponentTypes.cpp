#include "app/input/InputComponentTypes.h"

#include "app/input/OnButtonPressed.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerInputComponents(engine::scenedata::ComponentFactory& factory) {
    factory.add<OnButtonPressed>("OnButtonPressed")
        .field("value", &OnButtonPressed::value)
        .field("delay", &OnButtonPressed::delay);
}

}  // namespace globelens
