#include <string>

#include "DL/DL.h"
#include "app/ar/DatasetSettings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ArDataset.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ObjectTracker.h"

namespace globelens {

void DLControl::DeviceInit() {
    auto* ar = engine().system<tracker::ArEngine>();
    if (!ar)
        return;
    tracker::ArCamera* camera = nullptr;
    for (engine::Scene* scene : engine().loadedScenes())
        for (engine::Node* root : scene->roots())
            if (!camera)
                camera = root->getComponentInChildren<tracker::ArCamera>(true);
    if (camera)
        camera->setEnabled(true);
    else
        engine::Log::warning("DeviceInit: no AR camera in the scene");
    const engine::WeakRef<DLControl> self(this);
    started_ = ar->onStarted([self] {
        if (auto* s = self.get())
            s->InitAR();
    });
}

void DLControl::InitAR() {
    auto* ar = engine().system<tracker::ArEngine>();
    if (!ar)
        return;
    started_.reset();
    if (!ar->isEnabled())
        return;
    const auto* settings = engine().findService<DatasetSettings>();
    if (!settings) {
        engine::Log::error("InitAR: the app provides no dataset folder");
        return;
    }
    const std::string file = (settings->datasetFolder() / "Quorvane.xml").string();
    if (!mDataset) {
        tracker = &ar->objectTracker();
        mDataset = &tracker->createDataset();
    }
    if (!mDataset->load(file)) {
        engine::Log::error(" Failed to load dataset! ");
        return;
    }
    tracker->activateDataset(*mDataset);
    engine::Log::info("成功。。。");
}

}  // namespace globelens
