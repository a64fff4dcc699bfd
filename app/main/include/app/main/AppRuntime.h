#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
namespace scenedata {
class ComponentFactory;
}
}  // namespace engine

namespace tracker {
class ArEngine;
class ScriptedBackend;
class TrackerBackend;
}  // namespace tracker

namespace globelens {

struct AppOptions {
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    // Headless runs use the virtual clock at `fps`; windowed runs the wall clock.
    bool headless = true;
    double fps = 60.0;
    // What the AR engine tracks with; empty: the one `tracking` names.
    std::shared_ptr<tracker::TrackerBackend> trackerBackend = nullptr;
    enum class Tracking {
        Scripted,   // no camera: tests and the script driver say what is seen
        Webcam,     // the OpenCV tracker on the first webcam
        Synthetic,  // the OpenCV tracker on a synthetic camera showing the packaged targets
    };
    // Unset: the webcam for windowed runs, the scripted back end (reached through
    // scriptedTracker()) for headless ones.
    std::optional<Tracking> tracking = std::nullopt;
    // Stores the packaged dataset pair in the dataset folder at start when none is stored
    // there, for runs without the dataset server.
    bool packagedDataset = false;
    // With the scripted back end: trackables that count as printed on the globe, so that a
    // scripted sighting of an ImageTarget of one of these names is found without a dataset
    // file. They become an active dataset when the AR engine has initialised. Empty: none.
    std::vector<std::string> scriptedTrackables = defaultScriptedTrackables();
    // The webcam: its number or device path; empty for the first one.
    std::string cameraDevice = std::string();
    // The webcam's intrinsics file; empty: the setting CameraIntrinsics, and without that a
    // pinhole of the setting CameraFieldOfView.
    std::filesystem::path cameraIntrinsics = std::filesystem::path();
    // The tracking dataset's server (host name or https origin). Unset: windowed runs take
    // the environment or the packaged settings file; headless runs have none, so tests and
    // scripts never reach an outside host.
    std::optional<std::string> datasetServer = std::nullopt;
    // The weather service's root and the file holding its key; unset: the environment
    // (GLOBELENS_WEATHER_SERVER, GLOBELENS_WEATHER_KEY) or, in windowed runs, the packaged
    // settings file.
    std::optional<std::string> weatherServer = std::nullopt;
    std::optional<std::filesystem::path> weatherKeyFile = std::nullopt;
    // PEM certificates every HTTPS request trusts besides the system's.
    std::optional<std::filesystem::path> extraCa = std::nullopt;

    // The globe's targets "1" to "28".
    static std::vector<std::string> defaultScriptedTrackables();
};

// The app's engine with everything it runs on: packaged resources, the preference store,
// audio, fonts, UI and 3D input, named materials, the AR engine, web requests, runtime
// permissions and the scene data of the package. The start scene is loaded by start().
class AppRuntime {
  public:
    explicit AppRuntime(AppOptions options);
    ~AppRuntime();
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    engine::Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    engine::scenedata::ComponentFactory& components() { return *factory_; }
    tracker::ArEngine& ar() { return *ar_; }
    // The scripted back end, or null when the AR engine tracks with another one.
    tracker::ScriptedBackend* scriptedTracker() const { return scripted_.get(); }

    // Loads the first scene of the package, "Start".
    void start();

    static constexpr const char* kStartScene = "Start";
    // The packaged material table, loaded into the engine's MaterialLibrary.
    static constexpr const char* kMaterialTable = "File/Json/Materials";
    // The path under which the scripted back end holds the globe's trackables.
    static constexpr const char* kScriptedDataset = "scripted:/Globe.xml";

  private:
    void addArEngine();

    AppOptions options_;
    std::shared_ptr<engine::scenedata::ComponentFactory> factory_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<tracker::ArEngine> ar_;
    std::shared_ptr<tracker::ScriptedBackend> scripted_;
};

}  // namespace globelens
