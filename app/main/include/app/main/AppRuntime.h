#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class Engine;
namespace scenedata {
class ComponentFactory;
}
}  // namespace engine

namespace globelens {

struct AppOptions {
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    // Headless runs use the virtual clock at `fps`; windowed runs the wall clock.
    bool headless = true;
    double fps = 60.0;
};

// The app's engine with everything it runs on: packaged resources, the preference store,
// audio, fonts, UI and 3D input, web requests and the scene data of the package. The start
// scene is loaded by start().
class AppRuntime {
  public:
    explicit AppRuntime(AppOptions options);
    ~AppRuntime();
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    engine::Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    engine::scenedata::ComponentFactory& components() { return *factory_; }

    // Loads the first scene of the package, "Start".
    void start();

    static constexpr const char* kStartScene = "Start";

  private:
    AppOptions options_;
    std::shared_ptr<engine::scenedata::ComponentFactory> factory_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace globelens
