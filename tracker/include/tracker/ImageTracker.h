#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/Dataset.h"
#include "tracker/Frame.h"
#include "tracker/TargetEvent.h"
#include "tracker/TargetState.h"
#include "tracker/TrackerConfig.h"

namespace tracker {

// What the last processed frame cost; for tests, benchmarks and on-screen diagnostics.
struct FrameStats {
    bool searched = false;
    // The search was repeated through tilted views of the frame.
    bool searchedTilted = false;
    int frameFeatures = 0;
    int candidates = 0;
    int tracked = 0;
};

// Finds and follows the targets of the active datasets in camera frames. Single-threaded:
// call everything from the thread that processes frames.
class ImageTracker {
  public:
    using EventCallback = std::function<void(const TargetEvent&)>;

    explicit ImageTracker(TrackerConfig config = {});
    ~ImageTracker();
    ImageTracker(ImageTracker&&) noexcept;
    ImageTracker& operator=(ImageTracker&&) noexcept;
    ImageTracker(const ImageTracker&) = delete;
    ImageTracker& operator=(const ImageTracker&) = delete;

    const TrackerConfig& config() const;
    void setIntrinsics(const Intrinsics& intrinsics);

    // Loads an XML/DAT pair; nullopt (logged) when it fails. The dataset starts inactive.
    std::optional<DatasetId> loadDataset(const std::filesystem::path& xmlPath);
    DatasetId addDataset(Dataset dataset);
    // Deactivates (Lost events go to the event callback) and forgets the dataset. False for an
    // unknown id.
    bool unloadDataset(DatasetId id);
    const Dataset* dataset(DatasetId id) const;

    // Only targets of active datasets are searched for. False for an unknown id.
    bool activateDataset(DatasetId id);
    // Targets of the dataset that were tracked are lost at once; their events are returned
    // and passed to the event callback.
    std::vector<TargetEvent> deactivateDataset(DatasetId id);
    bool isActive(DatasetId id) const;
    // Searches for and follows only the targets of these names among those of the active
    // datasets (nullopt: all of them, as at the start). Targets that are followed and no longer
    // searched are lost at once; their events are returned and passed to the event callback.
    std::vector<TargetEvent> searchOnly(std::optional<std::vector<std::string>> names);

    std::vector<std::string> trackableNames(DatasetId id) const;
    // Names of all targets of the active datasets.
    std::vector<std::string> trackableNames() const;

    // A new tracker runs; stop() loses every tracked target (events as for deactivation) and
    // makes processFrame() ignore frames until start().
    void start();
    std::vector<TargetEvent> stop();
    bool running() const;

    // The Found and Lost events of this frame; each is also passed to the event callback
    // before this returns.
    std::vector<TargetEvent> processFrame(const Frame& frame);
    std::vector<TargetEvent> processFrame(const ImageView& image, double timestamp,
                                          std::uint64_t frameIndex);

    void setEventCallback(EventCallback callback);

    // Targets between their Found and Lost events.
    std::vector<TargetState> trackedTargets() const;
    std::optional<TargetState> targetState(std::string_view name) const;

    const FrameStats& lastFrameStats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tracker
