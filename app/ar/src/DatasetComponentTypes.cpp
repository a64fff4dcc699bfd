#include "app/ar/DatasetComponentTypes.h"

#include "app/ar/DataSetLoadController.h"
#include "app/ar/ImageTargetManager.h"
#include "engine/scenedata/ComponentFactory.h"

namespace globelens {

void registerDatasetComponents(engine::scenedata::ComponentFactory& factory) {
    factory.add<ImageTargetManager>("ImageTargetManager");
    factory.add<DataSetLoadController>("DataSetLoadController");
}

}  // namespace globelens
