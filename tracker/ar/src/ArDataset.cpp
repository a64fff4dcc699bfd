#include "tracker/ar/ArDataset.h"

#include <algorithm>

#include "engine/Log.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ObjectTracker.h"

namespace tracker {

bool ArDataset::load(const std::string& xmlPath) {
    if (active_) {
        engine::Log::warning("dataset " + path_ + " is active and cannot be loaded again");
        return false;
    }
    unload();
    auto loaded = tracker_.ar_.backend().loadDataset(xmlPath);
    if (!loaded) {
        engine::Log::warning("dataset not loaded: " + xmlPath);
        return false;
    }
    backendId_ = loaded->id;
    path_ = xmlPath;
    names_ = std::move(loaded->trackableNames);
    return true;
}

bool ArDataset::loadByName(std::string_view name) {
    const auto path = tracker_.findDataset(name);
    if (!path) {
        engine::Log::warning("dataset \"" + std::string(name) + "\" not in any search folder");
        return false;
    }
    return load(*path);
}

bool ArDataset::hasTrackable(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void ArDataset::unload() {
    if (backendId_)
        tracker_.ar_.backend().unloadDataset(*backendId_);
    backendId_.reset();
    path_.clear();
    names_.clear();
}

}  // namespace tracker
