#include "tracker/ar/ArEngine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "LiveList.h"
#include "engine/Engine.h"
#include "engine/Lifeline.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "tracker/ar/ArCamera.h"
#include "tracker/ar/ImageTarget.h"

namespace tracker {

namespace {
template <typename Handlers>
bool removeHandler(Handlers& handlers, ArEngine::HandlerId id) {
    return std::erase_if(handlers, [id](const auto& h) { return h.id == id; }) > 0;
}
}  // namespace

ArEngine::ArEngine(std::shared_ptr<TrackerBackend> backend)
    : backend_(std::move(backend)), tracker_(*this) {}

ArEngine::~ArEngine() = default;

ArEngine::CameraFailure ArEngine::cameraFailure() const {
    if (!camera())
        return CameraFailure::None;
    if (initialiseFailed_)
        return CameraFailure::NotOpened;
    if (!cameraFailed_)
        return CameraFailure::None;
    return cameraLost_ ? CameraFailure::Lost : CameraFailure::NotOpened;
}

bool ArEngine::isEnabled() const {
    return camera() != nullptr;
}

ArCamera* ArEngine::camera() const {
    const auto& cameras = detail::LiveList<ArCamera>::items();
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<ImageTarget*> ArEngine::imageTargets() const {
    return detail::LiveList<ImageTarget>::items();
}

ArEngine::HandlerId ArEngine::addInitialisedHandler(std::function<void()> handler) {
    initialisedHandlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

bool ArEngine::removeInitialisedHandler(HandlerId id) {
    return removeHandler(initialisedHandlers_, id);
}

ArEngine::HandlerId ArEngine::addStartedHandler(std::function<void()> handler) {
    startedHandlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

bool ArEngine::removeStartedHandler(HandlerId id) {
    return removeHandler(startedHandlers_, id);
}

ArEngine::HandlerId ArEngine::addPauseHandler(std::function<void(bool)> handler) {
    pauseHandlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

bool ArEngine::removePauseHandler(HandlerId id) {
    return removeHandler(pauseHandlers_, id);
}

engine::Subscription ArEngine::onInitialised(std::function<void()> handler) {
    const HandlerId id = addInitialisedHandler(std::move(handler));
    return engine::Subscription([this, life = lifeline(), id] {
        if (life.alive())
            removeInitialisedHandler(id);
    });
}

engine::Subscription ArEngine::onStarted(std::function<void()> handler) {
    const HandlerId id = addStartedHandler(std::move(handler));
    return engine::Subscription([this, life = lifeline(), id] {
        if (life.alive())
            removeStartedHandler(id);
    });
}

engine::Subscription ArEngine::onPause(std::function<void(bool)> handler) {
    const HandlerId id = addPauseHandler(std::move(handler));
    return engine::Subscription([this, life = lifeline(), id] {
        if (life.alive())
            removePauseHandler(id);
    });
}

void ArEngine::setPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    updateCamera();
    // Handlers may add or remove handlers; call those present now that are still there.
    std::vector<HandlerId> ids;
    for (const auto& h : pauseHandlers_)
        ids.push_back(h.id);
    for (HandlerId id : ids) {
        const auto it = std::find_if(pauseHandlers_.begin(), pauseHandlers_.end(),
                                     [id](const PauseHandler& h) { return h.id == id; });
        if (it == pauseHandlers_.end())
            continue;
        const auto call = it->call;
        try {
            call(paused);
        } catch (const std::exception& e) {
            engine::Log::error(std::string("AR pause handler failed: ") + e.what());
        }
    }
}

bool ArEngine::setFocusMode(FocusMode mode) {
    if (!cameraRunning_)
        return false;
    return backend_->setFocusMode(mode);
}

void ArEngine::cameraChanged() {
    // Switching the AR camera is the way to try a camera that failed to open again.
    if (!camera()) {
        cameraFailed_ = false;
        cameraLost_ = false;
    }
    updateCamera();
}

void ArEngine::updateCamera() {
    const bool wanted = initialised_ && !paused_ && camera();
    if (wanted && !cameraRunning_ && !cameraFailed_) {
        if (backend_->startCamera()) {
            cameraRunning_ = true;
            started_ = true;
        } else {
            cameraFailed_ = true;
            cameraLost_ = false;
            engine::Log::error("AR camera could not be started");
        }
    } else if (!wanted && cameraRunning_) {
        backend_->stopCamera();
        cameraRunning_ = false;
        picture_.reset();
        // Without the picture behind it the camera goes back to its own field of view.
        if (ArCamera* c = camera())
            if (auto* view = c->getComponent<engine::Camera>())
                view->clearPictureIntrinsics();
    }
}

void ArEngine::notify(std::vector<Handler>& handlers, bool happened, const char* event) {
    if (!happened)
        return;
    std::vector<HandlerId> due;
    for (const auto& h : handlers)
        if (!h.notified)
            due.push_back(h.id);
    for (HandlerId id : due) {
        const auto it = std::find_if(handlers.begin(), handlers.end(),
                                     [id](const Handler& h) { return h.id == id; });
        if (it == handlers.end() || it->notified)
            continue;
        it->notified = true;
        const auto call = it->call;  // the handler may remove itself
        try {
            call();
        } catch (const std::exception& e) {
            engine::Log::error(std::string("AR ") + event + " handler failed: " + e.what());
        }
    }
}

void ArEngine::onFrameStarted(engine::Engine& engine) {
    if (!initialised_ && !initialiseFailed_) {
        if (backend_->initialise()) {
            initialised_ = true;
            if (tracker_.isActive())
                backend_->startTracking();
        } else {
            initialiseFailed_ = true;
            engine::Log::error("AR engine could not be initialised");
        }
    }
    updateCamera();
    notify(initialisedHandlers_, initialised_, "initialised");
    notify(startedHandlers_, started_, "started");
    track(engine);
}

void ArEngine::track(engine::Engine& engine) {
    std::vector<TargetObservation> seen;
    ArCamera* arCamera = camera();
    if (cameraRunning_) {
        const auto began = std::chrono::steady_clock::now();
        BackendFrame frame = backend_->processFrame(engine.time());
        trackingSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ++trackedFrames_;
        if (frame.picture)
            picture_ = std::move(frame.picture);
        if (frame.cameraLost) {
            // As a camera that failed to open: switching the AR camera tries it again.
            cameraRunning_ = false;
            cameraFailed_ = true;
            cameraLost_ = true;
            picture_.reset();
            engine::Log::error("AR camera was lost");
        }
        if (arCamera)
            if (auto* view = arCamera->getComponent<engine::Camera>()) {
                if (frame.intrinsics && cameraRunning_)
                    view->setPictureIntrinsics(*frame.intrinsics);
                else
                    view->clearPictureIntrinsics();
            }
        if (tracker_.isActive())
            for (auto& t : frame.targets)
                if (isFound(t.status) && tracker_.isTrackable(t.name))
                    seen.push_back(std::move(t));
    }
    // Handlers run app code that may switch targets or cameras; hold everything weakly.
    const engine::WeakRef<ArCamera> cameraRef(arCamera);
    std::vector<engine::WeakRef<ImageTarget>> targets;
    for (ImageTarget* t : detail::LiveList<ImageTarget>::items())
        targets.emplace_back(t);
    for (auto& ref : targets) {
        ImageTarget* target = ref.get();
        if (!target || !target->isActiveAndEnabled())
            continue;
        const auto it = std::find_if(seen.begin(), seen.end(), [&](const TargetObservation& o) {
            return o.name == target->trackableName();
        });
        const ArCamera* c = cameraRef.get();
        target->update(it == seen.end() ? nullptr : &*it, c ? &c->node() : nullptr);
    }
}

}  // namespace tracker
