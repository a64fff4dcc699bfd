#include "app/shell/MenuComponentTypes.h"

#include "app/shell/ChooseContronl.h"
#include "app/shell/ChooseUIPanel.h"
#include "app/shell/FitHeightToText.h"
#include "app/shell/MainContronl.h"
#include "app/shell/MainUIPanel.h"
#include "app/shell/TopicButtonGrid.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerMenuComponents(engine::scenedata::ComponentFactory& factory) {
    factory.add<MainBase>("MainBase");
    factory.add<ChooseBase>("ChooseBase");
    factory.add<MainContronl>("MainContronl");
    factory.add<MainUIPanel>("MainUIPanel");
    factory.add<ChooseContronl>("ChooseContronl");
    factory.add<ChooseUIPanel>("ChooseUIPanel");
    factory.add<TopicButtonGrid>("TopicButtonGrid")
        .field("columns", &TopicButtonGrid::columns)
        .field("cellSize", &TopicButtonGrid::cellSize)
        .field("spacing", &TopicButtonGrid::spacing);
    factory.add<FitHeightToText>("FitHeightToText").field("padding", &FitHeightToText::padding);
}

}  // namespace globelens
