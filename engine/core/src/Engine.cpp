#include "engine/Engine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TypeName.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr std::size_t kNotRunning = static_cast<std::size_t>(-1);

std::string lastPathComponent(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (g_current)
        throw std::logic_error("only one engine may exist at a time");
    g_current = this;
    persistent_ = std::make_unique<Scene>(*this, "Persistent", true);
    persistent_->loaded_ = true;
    auto initial = std::make_unique<Scene>(*this, "Untitled");
    initial->loaded_ = true;
    loaded_.push_back(std::move(initial));
}

Engine::~Engine() {
    // Tear down with the usual hooks while the engine is still whole.
    for (auto& scene : loaded_)
        unloadScene(*scene);
    unloadScene(*persistent_);
    loaded_.clear();
    pendingLoads_.clear();
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current)
        throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

void Engine::step() {
    inFrame_ = true;
    pastScenePhase_ = false;
    wakeWithin_ = std::numeric_limits<double>::infinity();
    delta_ = clock_->nextDelta();
    time_ += delta_;
    ++frame_;

    input_.beginFrame();
    for (auto& s : systems_) {
        System& system = *s;
        try {
            system.onFrameBegin(*this);
        } catch (const std::exception& e) {
            Log::error(typeName(typeid(system)) + " failed at frame begin: " + e.what());
        }
    }
    runStarts();
    for (auto& s : systems_) {
        System& system = *s;
        try {
            system.onFrameStarted(*this);
        } catch (const std::exception& e) {
            Log::error(typeName(typeid(system)) + " failed after starts: " + e.what());
        }
    }
    runFixedSteps();
    runUpdates(false);
    routines_.resumeFrameWaits(frame_, time_);
    runUpdates(true);
    runSceneLoads();
    pastScenePhase_ = true;
    routines_.resumeEndOfFrame(frame_);
    runDestruction();
    for (auto& s : systems_) {
        System& system = *s;
        try {
            system.onFrameEnd(*this);
        } catch (const std::exception& e) {
            Log::error(typeName(typeid(system)) + " failed at frame end: " + e.what());
        }
    }
    compactRunning();
    inFrame_ = false;
}

double Engine::secondsUntilWork() const {
    if (!pendingLoads_.empty() || !startQueue_.empty() || !destroyNodes_.empty() ||
        !destroyComponents_.empty() || !input_.touches().empty())
        return 0;
    return std::min(wakeWithin_, routines_.secondsUntilDue(time_));
}

void Engine::wakeWithin(double seconds) {
    wakeWithin_ = std::min(wakeWithin_, std::max(0.0, seconds));
}

void Engine::run(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames && !quitRequested_; ++i)
        step();
}

void Engine::guarded(Component& c, const char* hook, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::error(typeName(typeid(c)) + " on \"" + c.node().name() + "\" failed in " + hook +
                   ": " + e.what());
    } catch (...) {
        Log::error(typeName(typeid(c)) + " on \"" + c.node().name() + "\" failed in " + hook);
    }
}

// ---- component life ----

void Engine::reconcile(Node& subtree) {
    WeakRef<Node> self(&subtree);
    const bool live = subtree.isLive();
    for (std::size_t i = 0; i < subtree.components_.size(); ++i) {
        Component& c = *subtree.components_[i];
        if (c.destroyed_)
            continue;
        if (live) {
            if (!c.created_ || (c.enabled_ && !c.running_))
                activateComponent(c);
        } else {
            routines_.stopAll(&c);
            if (c.running_)
                deactivateComponent(c);
        }
        if (!self)
            return;
    }
    for (Node* child : subtree.children()) {
        WeakRef<Node> weak(child);
        if (weak && child->parent_ == &subtree)
            reconcile(*child);
        if (!self)
            return;
    }
}

void Engine::activateComponent(Component& c) {
    if (c.destroyed_ || c.pendingDestroy_)
        return;
    if (!c.created_) {
        c.created_ = true;
        guarded(c, "onCreate", [&] { c.onCreate(); });
        if (c.destroyed_ || !c.node_->isLive())
            return;
    }
    if (c.enabled_ && !c.running_) {
        c.running_ = true;
        registerRunning(c);
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
        guarded(c, "onEnable", [&] { c.onEnable(); });
    }
}

void Engine::deactivateComponent(Component& c) {
    if (!c.running_)
        return;
    c.running_ = false;
    unregisterRunning(c);
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::registerRunning(Component& c) {
    c.runIndex_ = running_.size();
    running_.push_back(&c);
}

void Engine::unregisterRunning(Component& c) {
    if (c.runIndex_ != kNotRunning && c.runIndex_ < running_.size() && running_[c.runIndex_] == &c)
        running_[c.runIndex_] = nullptr;
    c.runIndex_ = kNotRunning;
    runningDirty_ = true;
}

void Engine::compactRunning() {
    if (!runningDirty_)
        return;
    std::erase(running_, nullptr);
    for (std::size_t i = 0; i < running_.size(); ++i)
        running_[i]->runIndex_ = i;
    runningDirty_ = false;
}

void Engine::runStarts() {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& weak : queue) {
        Component* c = weak.get();
        if (!c)
            continue;
        c->startQueued_ = false;
        if (!c->running_ || c->started_ || c->destroyed_)
            continue;
        c->started_ = true;
        guarded(*c, "onStart", [&] { c->onStart(); });
    }
}

void Engine::runFixedSteps() {
    fixedAccumulator_ += delta_;
    while (fixedAccumulator_ >= kFixedDelta - 1e-9) {
        fixedAccumulator_ -= kFixedDelta;
        const std::size_t n = running_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = running_[i];
            if (c && c->started_)
                guarded(*c, "onFixedUpdate", [&] { c->onFixedUpdate(); });
        }
    }
}

void Engine::runUpdates(bool late) {
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = running_[i];
        if (!c || !c->started_)
            continue;
        if (late)
            guarded(*c, "onLateUpdate", [&] { c->onLateUpdate(); });
        else
            guarded(*c, "onUpdate", [&] { c->onUpdate(); });
    }
}

// ---- scenes ----

void Engine::loadScene(std::string_view name) {
    auto load = loadSceneAsync(name, true);
    load->immediate_ = true;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name, bool allowActivation) {
    if (!sceneRegistry_.has(name))
        throw std::runtime_error("scene \"" + std::string(name) + "\" is not in the package");
    auto load = std::make_shared<SceneLoad>(std::string(name));
    load->engine_ = this;
    load->allow_ = allowActivation;
    load->allowedAtFrame_ = frame_;
    load->requestedAtFrame_ = frame_;
    pendingLoads_.push_back(load);
    return load;
}

void Engine::runSceneLoads() {
    for (std::size_t i = 0; i < pendingLoads_.size(); ++i) {
        auto load = pendingLoads_[i];
        if (!load->built_) {
            const SceneRegistry::Entry* entry = sceneRegistry_.find(load->sceneName_);
            ++load->framesLoading_;
            float p = 1;
            if (entry->pace && !load->immediate_)
                p = std::clamp(entry->pace(load->framesLoading_), 0.0f, 1.0f);
            if (p < 1) {
                load->progress_ = 0.9f * p;
                continue;
            }
            auto scene = std::make_unique<Scene>(*this, load->sceneName_);
            entry->build(*scene);
            load->built_ = std::move(scene);
            load->progress_ = 0.9f;
        }
        // Loads finish in the order they were asked for.
        if (i != 0)
            continue;
        const bool release = load->immediate_ || (load->allow_ && frame_ > load->allowedAtFrame_);
        if (!release)
            continue;
        pendingLoads_.erase(pendingLoads_.begin());
        --i;
        replaceScenes(std::move(load->built_));
        load->progress_ = 1;
        load->done_ = true;
    }
}

void Engine::replaceScenes(std::unique_ptr<Scene> scene) {
    auto old = std::move(loaded_);
    loaded_.clear();
    for (auto& s : old)
        unloadScene(*s);
    old.clear();
    Scene& ref = *scene;
    ref.loaded_ = true;
    loaded_.push_back(std::move(scene));
    for (Node* root : ref.roots()) {
        WeakRef<Node> weak(root);
        if (weak)
            reconcile(*root);
    }
}

void Engine::unloadScene(Scene& scene) {
    while (!scene.roots_.empty())
        destroyNow(*scene.roots_.front());
    scene.loaded_ = false;
}

Scene* Engine::activeScene() const {
    return loaded_.empty() ? nullptr : loaded_.back().get();
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : loaded_)
        out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

// ---- nodes ----

Node& Engine::createNode(std::string name, Node* parent) {
    if (parent)
        return parent->createChild(std::move(name));
    Scene* scene = activeScene();
    return (scene ? *scene : *persistent_).createNode(std::move(name));
}

Node& Engine::instantiate(std::string_view templatePath, Node* parent) {
    Scene* scene = parent ? parent->scene() : activeScene();
    if (!scene)
        scene = persistent_.get();
    Node& node = scene->createNode(lastPathComponent(templatePath));
    node.active_ = false;
    bool built = false;
    try {
        built = templates_.build(templatePath, node);
    } catch (...) {
        destroyNow(node);
        throw;
    }
    if (!built) {
        destroyNow(node);
        throw std::runtime_error("template \"" + std::string(templatePath) +
                                 "\" is not in the package");
    }
    if (parent)
        node.setParent(parent, false);
    return node;
}

namespace {
Node* findIn(Node& n, std::string_view name) {
    if (!n.activeSelf())
        return nullptr;
    if (n.name() == name)
        return &n;
    for (Node* c : n.children())
        if (Node* hit = findIn(*c, name))
            return hit;
    return nullptr;
}
void collect(Node& n, std::string_view name, std::vector<Node*>& out) {
    if (n.name() == name)
        out.push_back(&n);
    for (Node* c : n.children())
        collect(*c, name, out);
}
}  // namespace

Node* Engine::find(std::string_view name) const {
    for (Scene* s : loadedScenes())
        for (Node* r : s->roots())
            if (Node* hit = findIn(*r, name))
                return hit;
    return nullptr;
}

std::vector<Node*> Engine::findAll(std::string_view name) const {
    std::vector<Node*> out;
    for (Scene* s : loadedScenes())
        for (Node* r : s->roots())
            collect(*r, name, out);
    return out;
}

void Engine::keepAcrossLoads(Node& node) {
    Node& root = node.root();
    if (root.scene_ == persistent_.get())
        return;
    auto self = root.detach();
    root.adoptInto(nullptr, persistent_.get(), std::move(self));
    reconcile(root);
}

void Engine::destroy(Node& node) {
    if (node.dying_ || node.pendingDestroy_)
        return;
    if (!inFrame_) {
        destroyNow(node);
        return;
    }
    node.pendingDestroy_ = true;
    destroyNodes_.emplace_back(&node);
}

void Engine::destroy(Component& c) {
    if (c.destroyed_ || c.pendingDestroy_)
        return;
    if (!inFrame_) {
        destroyNow(c);
        return;
    }
    c.pendingDestroy_ = true;
    destroyComponents_.emplace_back(&c);
}

void Engine::destroyNow(Node& node) {
    if (node.dying_)
        return;
    WeakRef<Node> weak(&node);
    std::vector<WeakRef<Node>> tree;
    node.forEachInTree([&](Node& n) {
        n.dying_ = true;
        tree.emplace_back(&n);
    });
    for (auto& n : tree) {
        if (!n)
            continue;
        for (std::size_t i = 0; i < n->components_.size(); ++i) {
            Component& c = *n->components_[i];
            routines_.stopAll(&c);
            if (c.running_)
                deactivateComponent(c);
        }
    }
    for (auto& n : tree) {
        if (!n)
            continue;
        for (std::size_t i = 0; i < n->components_.size(); ++i) {
            Component& c = *n->components_[i];
            if (c.destroyed_)
                continue;
            c.destroyed_ = true;
            routines_.stopAll(&c);
            if (c.created_)
                guarded(c, "onDestroy", [&] { c.onDestroy(); });
        }
    }
    if (!weak)
        return;
    auto owned = node.detach();
    owned.reset();
}

void Engine::destroyNow(Component& c) {
    if (c.destroyed_)
        return;
    routines_.stopAll(&c);
    if (c.running_)
        deactivateComponent(c);
    c.destroyed_ = true;
    if (c.created_)
        guarded(c, "onDestroy", [&] { c.onDestroy(); });
    auto& list = c.node_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

void Engine::runDestruction() {
    // Destroy hooks may mark more objects; keep going until nothing is left.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        auto nodes = std::move(destroyNodes_);
        destroyNodes_.clear();
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : comps)
            if (Component* p = c.get())
                destroyNow(*p);
        for (auto& n : nodes)
            if (Node* p = n.get())
                destroyNow(*p);
    }
}

void Engine::addSystem(std::shared_ptr<System> system) {
    systems_.push_back(std::move(system));
}

}  // namespace engine
