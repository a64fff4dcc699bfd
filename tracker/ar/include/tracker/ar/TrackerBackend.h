#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tracker/ar/BackendFrame.h"
#include "tracker/ar/FocusMode.h"

namespace tracker {

struct BackendDataset {
    // The back end's handle for later calls.
    int id = 0;
    std::vector<std::string> trackableNames;
};

// What does the tracking behind the ArEngine: a real camera with a vision tracker, or a script.
// Everything is called on the engine's main thread; processFrame once per engine frame while
// the camera runs, so it must hand over results quickly rather than wait for a camera.
class TrackerBackend {
  public:
    virtual ~TrackerBackend() = default;

    // Once, before anything else that needs the device; false when no tracking is possible.
    virtual bool initialise() { return true; }

    // The XML file at an absolute path, with the DAT file of the same base name beside it.
    // Nullopt when the pair cannot be read.
    virtual std::optional<BackendDataset> loadDataset(const std::string& xmlPath) = 0;
    virtual void unloadDataset(int id) = 0;
    // Only targets of active datasets are searched for.
    virtual bool activateDataset(int id) = 0;
    virtual void deactivateDataset(int id) = 0;
    // Only these trackables of the active datasets need to be searched for (nullopt: all). A
    // back end that cannot narrow its search may ignore it: the engine reports only these.
    virtual void searchOnly(const std::optional<std::vector<std::string>>& names) { (void)names; }
    virtual void startTracking() = 0;
    virtual void stopTracking() = 0;

    // False when the camera cannot be opened.
    virtual bool startCamera() = 0;
    virtual void stopCamera() = 0;
    // Applies to the running camera; a camera that is started again is back to its default.
    // False when the camera does not offer the mode.
    virtual bool setFocusMode(FocusMode mode) = 0;

    virtual BackendFrame processFrame(double gameTime) = 0;
};

}  // namespace tracker
