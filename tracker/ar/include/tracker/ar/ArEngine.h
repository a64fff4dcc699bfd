#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Lifeline.h"
#include "engine/Subscription.h"
#include "engine/System.h"
#include "tracker/ar/CameraPicture.h"
#include "tracker/ar/FocusMode.h"
#include "tracker/ar/ObjectTracker.h"
#include "tracker/ar/TrackerBackend.h"

namespace engine {
class Engine;
}

namespace tracker {

class ArCamera;
class ImageTarget;

// The AR engine, added to the engine as a system, with a back end that does the tracking.
//
// Life of a run: the engine initialises at its first frame and fires "initialised"; the camera
// runs while an ArCamera is enabled on an active node (and the app is not paused), and the first
// time it runs the engine fires "started". Each frame while the camera runs the back end reports
// what it sees; targets of active datasets, while the object tracker runs, are found and lost
// on their ImageTarget components, whose TrackableEventHandler components hear of it, and a
// found target's node follows its pose relative to the AR camera's node. When the camera stops
// (AR camera off, pause) the targets it saw are lost at the next frame. All notifications
// arrive early in a frame, after the components enabled since the last frame have started (so a
// new scene's handlers are registered), except pause, which comes at once.
class ArEngine : public engine::System, public engine::Tracked {
  public:
    using HandlerId = std::uint64_t;

    // The conventional name of the folder that holds datasets under an app's data folder.
    static constexpr std::string_view kDatasetFolderName = "ARDatasets";

    explicit ArEngine(std::shared_ptr<TrackerBackend> backend);
    ~ArEngine() override;
    ArEngine(const ArEngine&) = delete;
    ArEngine& operator=(const ArEngine&) = delete;

    TrackerBackend& backend() { return *backend_; }
    ObjectTracker& objectTracker() { return tracker_; }

    bool isInitialised() const { return initialised_; }
    bool isStarted() const { return started_; }
    // An AR camera is switched on.
    bool isEnabled() const;
    bool isCameraRunning() const { return cameraRunning_; }
    // Why the AR camera does not run although one is switched on: no camera could be opened
    // (or tracking could not be initialised at all), or the running camera was lost. Cleared
    // when the AR camera is switched off, which is the way to try again.
    enum class CameraFailure { None, NotOpened, Lost };
    CameraFailure cameraFailure() const;

    // Initialised and started each happen once; every handler hears of each once, at the first
    // frame beginning after both it is added and the event has happened (so a handler added
    // late still hears of it, one frame later). Remove handlers before what they call goes away.
    HandlerId addInitialisedHandler(std::function<void()> handler);
    bool removeInitialisedHandler(HandlerId id);
    HandlerId addStartedHandler(std::function<void()> handler);
    bool removeStartedHandler(HandlerId id);
    // Called with true when the app pauses and false when it resumes, after the camera has
    // stopped or started again.
    HandlerId addPauseHandler(std::function<void(bool paused)> handler);
    bool removePauseHandler(HandlerId id);
    // The same, with the removal held by the result: the handler goes when the subscription
    // is reset or destroyed (nothing once this engine is gone).
    [[nodiscard]] engine::Subscription onInitialised(std::function<void()> handler);
    [[nodiscard]] engine::Subscription onStarted(std::function<void()> handler);
    [[nodiscard]] engine::Subscription onPause(std::function<void(bool paused)> handler);

    // The front end tells of the app going to the background and back.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

    // Applies to the running camera only; false when it is off or lacks the mode. A camera that
    // starts again (after a pause, or the AR camera switched off and on) is back to its
    // default, so apps set the mode again when it restarts.
    bool setFocusMode(FocusMode mode);

    // The newest camera picture while the camera runs; null otherwise.
    std::shared_ptr<const CameraPicture> latestPicture() const { return picture_; }

    // The AR camera in use: the first enabled one on an active node.
    ArCamera* camera() const;
    // Every ImageTarget enabled on an active node, in the order they became so.
    std::vector<ImageTarget*> imageTargets() const;

    void onFrameStarted(engine::Engine& engine) override;

    // Wall-clock seconds the back end has spent on frames, and how many it was given (tools).
    double trackingSeconds() const { return trackingSeconds_; }
    std::uint64_t trackedFrames() const { return trackedFrames_; }

  private:
    friend class ArCamera;
    friend class ObjectTracker;

    struct Handler {
        HandlerId id;
        std::function<void()> call;
        bool notified = false;
    };
    struct PauseHandler {
        HandlerId id;
        std::function<void(bool)> call;
    };

    void cameraChanged();
    void updateCamera();
    void notify(std::vector<Handler>& handlers, bool happened, const char* event);
    void track(engine::Engine& engine);

    std::shared_ptr<TrackerBackend> backend_;
    ObjectTracker tracker_;
    bool initialised_ = false;
    bool initialiseFailed_ = false;
    bool started_ = false;
    bool paused_ = false;
    bool cameraRunning_ = false;
    bool cameraFailed_ = false;
    bool cameraLost_ = false;
    std::shared_ptr<const CameraPicture> picture_;
    HandlerId nextId_ = 1;
    std::vector<Handler> initialisedHandlers_;
    std::vector<Handler> startedHandlers_;
    std::vector<PauseHandler> pauseHandlers_;
    double trackingSeconds_ = 0;
    std::uint64_t trackedFrames_ = 0;
};

}  // namespace tracker
