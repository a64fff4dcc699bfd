#include "app/ar/DataSetLoadController.h"

#include "app/ar/DatasetSettings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tracker/ar/ArEngine.h"

namespace globelens {

void DataSetLoadController::onStart() {
    auto* ar = engine().system<tracker::ArEngine>();
    if (!ar)
        return;
    const auto* settings = engine().findService<DatasetSettings>();
    if (!settings) {
        engine::Log::warning("no dataset search folder added: the app provides no data folder");
        return;
    }
    ar->objectTracker().addSearchFolder(
        (settings->dataFolder / "Raw" / tracker::ArEngine::kDatasetFolderName).string());
}

}  // namespace globelens
