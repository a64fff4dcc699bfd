#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneLoad.h"
#include "engine/SceneRegistry.h"
#include "engine/System.h"
#include "engine/TemplateRegistry.h"
#include "engine/TypeName.h"

namespace engine {

class Component;
class Node;
class Scene;

// The frame loop and the scene graph's home. One engine exists at a time; it is reachable
// through Engine::current() for code that, like the app's managers, lives outside the graph.
//
// A frame, in order:
//   1. clock: game time advances by the frame delta
//   2. input: queued events become this frame's input
//   3. systems' onFrameBegin (web requests, tracking, ...)
//   4. onStart of components enabled since the last frame, then systems' onFrameStarted
//      (tracking events)
//   5. physics steps due (onFixedUpdate, each 0.02 s of game time)
//   6. onUpdate
//   7. routines waiting for the next frame, for seconds, or for a condition
//   8. onLateUpdate
//   9. scene loads: progress, building, activation
//  10. routines waiting for the end of the frame
//  11. destruction of nodes and components marked during the frame (onDisable, onDestroy)
//  12. systems' onFrameEnd (audio, rendering)
class Engine {
  public:
    static constexpr double kFixedDelta = 0.02;

    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // Runs one frame.
    void step();
    void run(std::uint64_t frames);

    // Time.
    double time() const { return time_; }
    double deltaTime() const { return delta_; }
    double fixedDeltaTime() const { return kFixedDelta; }
    double realtimeSinceStartup() const { return clock_->realTime(); }
    std::uint64_t frameCount() const { return frame_; }
    bool inFrame() const { return inFrame_; }

    // Scenes.
    SceneRegistry& scenes() { return sceneRegistry_; }
    TemplateRegistry& templates() { return templates_; }
    // Replaces every loaded scene but the persistent one, in this frame's scene step (or the
    // next frame's, when called after it).
    void loadScene(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name, bool allowActivation = true);
    // The most recently loaded scene; new nodes go there.
    Scene* activeScene() const;
    std::vector<Scene*> loadedScenes() const;
    Scene& persistentScene() { return *persistent_; }

    // Nodes.
    Node& createNode(std::string name, Node* parent = nullptr);
    // Instantiates a template inactive, so the caller can name it before activating it. With
    // a parent, the template keeps its local layout under it.
    Node& instantiate(std::string_view templatePath, Node* parent = nullptr);
    // The first active node of that name in the loaded scenes.
    Node* find(std::string_view name) const;
    // Every node of that name in the loaded scenes, inactive ones included.
    std::vector<Node*> findAll(std::string_view name) const;
    // Keeps the node's root across scene loads.
    void keepAcrossLoads(Node& node);
    // Destruction happens at the end of the frame (step 11); outside a frame, at once.
    void destroy(Node& node);
    void destroy(Component& component);

    Input& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }

    void addSystem(std::shared_ptr<System> system);
    template <typename T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // Services: one shared object per type (resources, preferences, the audio system, ...),
    // provided by whoever sets the engine up and found by type.
    template <typename T>
    void provide(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }
    template <typename T>
    T* findService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <typename T>
    T& service() const {
        if (T* s = findService<T>())
            return *s;
        throw std::logic_error("the engine has no " + typeName(typeid(T)) + " service");
    }

    // Idle frames. A front end that can wait between frames asks how soon the engine next has
    // work: 0 when the next frame has some (a routine looking every frame, a scene load, a
    // finger down, anything that asked to be woken at once), else the seconds of game time
    // until the soonest timed wake (routine waits, wakeWithin); infinity when nothing is due.
    // Valid after a frame.
    double secondsUntilWork() const;
    // Asks for a frame within `seconds` (0: the next one), during a frame: a system with a live
    // picture, a component polling something outside the engine.
    void wakeWithin(double seconds);

    // Quitting: the run loop stops after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Runs a hook of a component, logging an escaping exception instead of passing it on.
    void guarded(Component& component, const char* hook, const std::function<void()>& call);

  private:
    friend class Node;
    friend class Component;
    friend class SceneLoad;

    void reconcile(Node& subtree);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void registerRunning(Component& c);
    void unregisterRunning(Component& c);
    void destroyNow(Node& node);
    void destroyNow(Component& c);
    void runStarts();
    void runFixedSteps();
    void runUpdates(bool late);
    void runSceneLoads();
    void runDestruction();
    void replaceScenes(std::unique_ptr<Scene> scene);
    void unloadScene(Scene& scene);
    void compactRunning();

    std::unique_ptr<Clock> clock_;
    double time_ = 0;
    double delta_ = 0;
    double fixedAccumulator_ = 0;
    std::uint64_t frame_ = 0;
    bool inFrame_ = false;
    bool pastScenePhase_ = false;
    bool quitRequested_ = false;
    double wakeWithin_ = 0;

    SceneRegistry sceneRegistry_;
    TemplateRegistry templates_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads_;

    std::vector<Component*> running_;
    bool runningDirty_ = false;
    std::vector<WeakRef<Component>> startQueue_;
    std::vector<WeakRef<Node>> destroyNodes_;
    std::vector<WeakRef<Component>> destroyComponents_;

    RoutineScheduler routines_;
    Input input_;
    std::vector<std::shared_ptr<System>> systems_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
