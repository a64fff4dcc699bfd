#include "app/shell/UTO.h"

#include <chrono>
#include <ctime>

#include "app/shell/AndroidActivity.h"
#include "app/shell/AudioManager.h"
#include "app/shell/GameControl.h"
#include "app/shell/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureShare.h"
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
            shareOnDesktop(value1, value2);
            break;
        case platformType::Ios:
            break;
    }
}

namespace {

// Local time as yyyyMMdd-HHmmss.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y%m%d-%H%M%S", &local);
    return out;
}

void tell(const std::string& chinese, const std::string& english) {
    if (GameControl* control = GameControl::find())
        control->showTip(GameManager::GetInstance().GetLanguage() == 1 ? english : chinese);
}

}  // namespace

void UTO::shareOnDesktop(const std::string& target, const std::string& path) {
    auto* share = engine().findService<engine::PictureShare>();
    if (!share)
        return;
    if (target == "1") {
        engine::Scene* scene = engine().activeScene();
        const std::string name = "GlobeLens-" + (scene ? scene->name() : std::string("Photo")) +
                                 "-" + timestamp() + ".png";
        try {
            const auto kept = share->keep(path, name).filename().string();
            engine::Log::info("photo kept as " + kept);
            tell("照片已保存：" + kept, "Photo saved: " + kept);
        } catch (const std::exception& e) {
            engine::Log::error(std::string("photo not kept: ") + e.what());
            tell("照片未能保存", "The photo could not be saved");
        }
    } else if (target == "2") {
        try {
            share->view(path);
        } catch (const std::exception& e) {
            engine::Log::error(std::string("photo not shown: ") + e.what());
            tell("无法打开看图程序", "The picture viewer cannot be opened");
        }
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
