#include "app/shell/UTO.h"

#include "app/shell/AndroidActivity.h"
#include "app/shell/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace globelens {

UTO* UTO::GetInstance() {
    std::lock_guard<std::mutex> guard(obj);
    if (!Instance && engine::Engine::exists()) {
        for (engine::Scene* scene : engine::Engine::current().loadedScenes()) {
            for (engine::Node* root : scene->roots()) {
                if (UTO* found = root->getComponentInChildren<UTO>()) {
                    Instance = found;
                    return found;
                }
            }
        }
    }
    return Instance.get();
}

void UTO::onStart() {
    engine().keepAcrossLoads(node());
    if (platform == platformType::Android)
        jo = engine().findService<AndroidActivity>();
}

void UTO::Share(const std::string& value1, const std::string& value2) {
    switch (platform) {
        case platformType::Android:
            if (jo)
                jo->call("AndroidShare", {value1, value2});
            break;
        case platformType::None:
            engine::Log::info(value1 + ":" + value2);
            break;
        case platformType::Ios:
            break;
    }
}

void UTO::Return() {
    auto& eng = engine();
    for (const char* name : {"Game", "Audios"})
        if (engine::Node* found = eng.find(name))
            found->destroy();
    AudioManager::GetInstance().RemoveAll();
    switch (platform) {
        case platformType::Android:
            if (jo)
                jo->call("AndroidReturn", {});
            break;
        case platformType::None:
            engine::Log::info("退出");
            // On the desktop the host is the run loop itself: handing control back ends it.
            eng.quit();
            break;
        case platformType::Ios:
            break;
    }
    node().destroy();
}

}  // namespace globelens
