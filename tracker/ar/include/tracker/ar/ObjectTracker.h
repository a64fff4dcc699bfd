#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/ar/ArDataset.h"

namespace tracker {

class ArEngine;

// The image tracker of the AR engine: it owns the datasets, follows the targets of the active
// ones while it runs, and knows where datasets may be found by name. It runs from the start;
// stopping it loses every target it follows.
class ObjectTracker {
  public:
    explicit ObjectTracker(ArEngine& engine);
    ~ObjectTracker();
    ObjectTracker(const ObjectTracker&) = delete;
    ObjectTracker& operator=(const ObjectTracker&) = delete;

    ArDataset& createDataset();
    // Deactivates it first. False for a dataset of another tracker.
    bool destroyDataset(ArDataset& dataset);
    std::vector<ArDataset*> datasets() const;

    // Only a loaded dataset can be activated. Every trackable of it gets an image target: an
    // enabled ImageTarget of that trackable name in the loaded scenes if there is one, otherwise
    // a new node named "ImageTarget_<name>" with one, made in the active scene.
    bool activateDataset(ArDataset& dataset);
    // Gives every trackable of an active dataset that has no enabled ImageTarget in the loaded
    // scenes a node of its own in the active scene, as activation does: the way a scene loaded
    // after the activation gets the targets of a dataset that stays active across scenes.
    void provideImageTargets(const ArDataset& dataset);
    bool deactivateDataset(ArDataset& dataset);
    std::vector<ArDataset*> activeDatasets() const;
    // Arms only these trackables of the active datasets: the others are neither searched for
    // nor found (nullopt: all of them, as at the start). It holds for every dataset and scene
    // until it is armed again.
    void armTrackables(std::optional<std::vector<std::string>> names);
    const std::optional<std::vector<std::string>>& armedTrackables() const { return armed_; }
    // Whether an active dataset holds that trackable and it is armed.
    bool isTrackable(std::string_view name) const;

    void start();
    void stop();
    bool isActive() const { return active_; }

    // Folders searched by name, in the order added (a folder is added once).
    void addSearchFolder(std::string folder);
    const std::vector<std::string>& searchFolders() const { return folders_; }
    // The XML path of "<name>.xml" in the first search folder where it has its DAT file.
    std::optional<std::string> findDataset(std::string_view name) const;
    bool datasetExists(std::string_view name) const { return findDataset(name).has_value(); }

  private:
    friend class ArDataset;

    ArEngine& ar_;
    std::vector<std::unique_ptr<ArDataset>> datasets_;
    std::vector<std::string> folders_;
    std::optional<std::vector<std::string>> armed_;
    bool active_ = true;
};

}  // namespace tracker
