#include "app/main/AppRuntime.h"

#include <system_error>

#include "app/core/SingletonRegistry.h"
#include "app/input/InputComponentTypes.h"
#include "app/shell/ShellComponentTypes.h"
#include "common/TopicComponentTypes.h"
#include "engine/Engine.h"
#include "engine/LinkOpener.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/media/AudioLibrary.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/FontLibrary.h"
#include "engine/net/WebSystem.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "engine/scene3d/PointerSystem.h"
#include "engine/scene3d/VisibilitySystem.h"
#include "engine/scenedata/ComponentFactory.h"
#include "engine/scenedata/SceneDataLoader.h"
#include "engine/scenedata/UiComponents.h"
#include "engine/ui/FontTextMeasurer.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/UiSystem.h"

namespace globelens {

AppRuntime::AppRuntime(AppOptions options)
    : options_(std::move(options)),
      factory_(std::make_shared<engine::scenedata::ComponentFactory>()) {
    std::unique_ptr<engine::Clock> clock;
    if (options_.headless)
        clock = std::make_unique<engine::VirtualClock>(options_.fps);
    else
        clock = std::make_unique<engine::RealClock>();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    auto& eng = *engine_;

    auto resources = std::make_shared<engine::Resources>(options_.assets);
    eng.provide(resources);
    std::filesystem::create_directories(options_.dataDir);
    eng.provide(std::make_shared<engine::Preferences>(options_.dataDir));

    auto audio = std::make_shared<engine::AudioSystem>();
    eng.addSystem(audio);
    eng.provide(audio);
    eng.provide(std::make_shared<engine::AudioLibrary>(*audio, *resources));

    auto fonts = std::make_shared<engine::FontLibrary>();
    eng.provide(fonts);
    eng.provide<engine::ui::TextMeasurer>(std::make_shared<engine::ui::FontTextMeasurer>(fonts));

    // The UI takes a touch before the 3D objects behind it.
    eng.addSystem(std::make_shared<engine::ui::UiSystem>());
    auto pointer = std::make_shared<engine::PointerSystem>();
    pointer->setUiHitTest(
        [&eng](engine::Vec2 p) { return engine::ui::hitTest(eng, p) != nullptr; });
    eng.addSystem(pointer);
    eng.addSystem(std::make_shared<engine::MaterialLibrary>());
    eng.addSystem(std::make_shared<engine::VisibilitySystem>());
    auto web = std::make_shared<engine::net::WebSystem>();
    eng.addSystem(web);
    eng.provide(web);
    eng.provide<engine::LinkOpener>(std::make_shared<engine::SystemLinkOpener>());

    engine::scenedata::registerUiComponents(*factory_);
    registerShellComponents(*factory_);
    registerInputComponents(*factory_);
    registerTopicComponents(*factory_);
    engine::scenedata::SceneDataLoader(resources, factory_).install(eng);
}

AppRuntime::~AppRuntime() {
    // Scene components unregister from the managers while those still exist.
    engine_.reset();
    SingletonRegistry::resetAll();
}

void AppRuntime::start() {
    engine_->loadScene(kStartScene);
}

}  // namespace globelens
