#include "app/main/AppRuntime.h"

#include <chrono>
#include <system_error>

#include "RuntimeLimits.h"
#include "TrackerBackends.h"
#include "app/ar/ArComponentTypes.h"
#include "app/ar/DatasetComponentTypes.h"
#include "app/ar/DatasetSettings.h"
#include "app/ar/PackagedDataset.h"
#include "app/core/SingletonRegistry.h"
#include "app/input/InputComponentTypes.h"
#include "app/shell/GameControl.h"
#include "app/shell/MenuComponentTypes.h"
#include "app/shell/ShellComponentTypes.h"
#include "app/weather/WeatherSettings.h"
#include "common/TopicComponentTypes.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/LinkOpener.h"
#include "engine/Log.h"
#include "engine/PersistentDataFolder.h"
#include "engine/PictureShare.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/media/AudioLibrary.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/FontLibrary.h"
#include "engine/media/PictureCodec.h"
#include "engine/net/WebSystem.h"
#include "engine/permissions/DesktopPermissions.h"
#include "engine/scene3d/MaterialLibrary.h"
#include "engine/scene3d/PointerSystem.h"
#include "engine/scene3d/VisibilitySystem.h"
#include "engine/scenedata/ComponentFactory.h"
#include "engine/scenedata/MaterialTable.h"
#include "engine/scenedata/Scene3dComponents.h"
#include "engine/scenedata/SceneDataLoader.h"
#include "engine/scenedata/UiComponents.h"
#include "engine/ui/FontTextMeasurer.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/ShownLinkOpener.h"
#include "engine/ui/UiSystem.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ScriptedBackend.h"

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
    const RuntimeLimits limits = RuntimeLimits::read(*resources);
    engine::setMaxPictureSide(limits.maxPictureSide);
    engine::createPrivateFolders(options_.dataDir);
    eng.provide(std::make_shared<engine::PersistentDataFolder>(options_.dataDir));
    auto preferences = std::make_shared<engine::Preferences>(options_.dataDir);
    // A full disk or a folder that cannot be written costs the settings' persistence, not the
    // run: the values hold in memory and the user is told once.
    preferences->setFailureHandler([](const std::system_error& e) {
        engine::Log::error(std::string("settings cannot be saved: ") + e.what());
        if (GameControl* control = GameControl::find())
            control->noteUnsavedSettings();
    });
    eng.provide(preferences);
    // The dataset is downloaded into the data folder: the packaged assets are not writable.
    eng.provide(std::make_shared<DatasetSettings>(
        options_.headless
            ? DatasetSettings{datasetServerOrigin(options_.datasetServer.value_or("")),
                              options_.dataDir}
            : DatasetSettings::resolve(*resources, options_.dataDir, options_.datasetServer)));
    // Headless runs take the weather service only from the environment or the options, so tests
    // and scripts never reach an outside host.
    eng.provide(std::make_shared<WeatherSettings>(
        WeatherSettings::resolve(options_.headless ? nullptr : resources.get(),
                                 options_.weatherServer, options_.weatherKeyFile)));
    if (options_.packagedDataset)
        storePackagedDataset(*resources, eng.service<DatasetSettings>().datasetFolder());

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
    auto materials = std::make_shared<engine::MaterialLibrary>();
    eng.addSystem(materials);
    if (auto table = resources->json(kMaterialTable))
        engine::scenedata::loadMaterialTable(*table, *materials);
    else
        engine::Log::warning(std::string(kMaterialTable) + " is not in the package");
    eng.addSystem(std::make_shared<engine::VisibilitySystem>());
    engine::net::WebClientSettings webSettings;
    webSettings.timeout = limits.downloadTimeout;
    webSettings.lowSpeedBytes = static_cast<std::size_t>(limits.lowSpeedBytes);
    webSettings.lowSpeedTime = limits.lowSpeedTime;
    // The client's own limits count frame time, like the requests' stall rule: on the virtual
    // clock a slow machine would otherwise end a stalled request by the wall clock first.
    webSettings.clock = [&eng] {
        return std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(eng.time())));
    };
    if (options_.extraCa)
        webSettings.extraCaFile = options_.extraCa->string();
    auto web = std::make_shared<engine::net::WebSystem>(std::move(webSettings));
    // Game time limits on requests mean real seconds to a server, also on the virtual clock.
    web->keepPaceWithRealTime(options_.headless);
    eng.addSystem(web);
    eng.provide(web);
    // Headless runs start no program; a window shows a link it cannot open.
    if (options_.headless)
        eng.provide<engine::LinkOpener>(std::make_shared<engine::LoggedLinkOpener>());
    else
        eng.provide<engine::LinkOpener>(std::make_shared<engine::ui::ShownLinkOpener>(
            std::make_shared<engine::SystemLinkOpener>()));
    // A shared photo lands among the user's pictures or in the viewer; headless runs only log it.
    if (!options_.headless)
        eng.provide<engine::PictureShare>(std::make_shared<engine::DesktopPictureShare>());
    eng.provide<engine::Permissions>(std::make_shared<engine::DesktopPermissions>());
    addArEngine();

    engine::scenedata::registerUiComponents(*factory_);
    engine::scenedata::registerScene3dComponents(*factory_);
    registerArComponents(*factory_);
    registerShellComponents(*factory_);
    registerInputComponents(*factory_);
    registerMenuComponents(*factory_);
    registerTopicComponents(*factory_);
    registerDatasetComponents(*factory_);
    engine::scenedata::SceneDataLoader(resources, factory_).install(eng);
}

AppRuntime::~AppRuntime() {
    // Scene components unregister from the managers while those still exist.
    engine_.reset();
    SingletonRegistry::resetAll();
}

std::vector<std::string> AppOptions::defaultScriptedTrackables() {
    std::vector<std::string> names;
    for (int n = 1; n <= 28; ++n)
        names.push_back(std::to_string(n));
    return names;
}

void AppRuntime::addArEngine() {
    std::shared_ptr<tracker::TrackerBackend> backend = options_.trackerBackend;
    if (!backend) {
        using Tracking = AppOptions::Tracking;
        switch (
            options_.tracking.value_or(options_.headless ? Tracking::Scripted : Tracking::Webcam)) {
            case Tracking::Webcam:
                backend = makeWebcamBackend(options_.cameraDevice,
                                            webcamModel(options_.cameraIntrinsics,
                                                        engine_->service<engine::Preferences>()));
                break;
            case Tracking::Synthetic: {
                SyntheticTracking synthetic = makeSyntheticTracking(
                    engine_->service<engine::Resources>(), !options_.headless);
                backend = std::move(synthetic.backend);
                engine_->provide(std::move(synthetic.view));
                break;
            }
            case Tracking::Scripted:
                scripted_ = std::make_shared<tracker::ScriptedBackend>();
                backend = scripted_;
                break;
        }
    }
    ar_ = std::make_shared<tracker::ArEngine>(backend);
    engine_->addSystem(ar_);
    if (!scripted_ || options_.scriptedTrackables.empty())
        return;
    scripted_->scriptDataset(kScriptedDataset, options_.scriptedTrackables);
    // Activated once scenes run: activation gives trackables without a target node a node of
    // their own in the active scene, never in the persistent one.
    tracker::ArEngine* ar = ar_.get();
    ar->addInitialisedHandler([ar] {
        tracker::ArDataset& globe = ar->objectTracker().createDataset();
        if (globe.load(kScriptedDataset))
            ar->objectTracker().activateDataset(globe);
    });
}

void AppRuntime::start() {
    engine_->loadScene(kStartScene);
}

}  // namespace globelens
