#include "tracker/ar/ArDataset.h"

#include <algorithm>
#include <filesystem>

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
    xmlStamp_ = stampOf(xmlPath);
    datStamp_ = stampOf(datPathOf(xmlPath));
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

bool ArDataset::filesChanged() const {
    return isLoaded() && (stampOf(path_) != xmlStamp_ || stampOf(datPathOf(path_)) != datStamp_);
}

ArDataset::FileStamp ArDataset::stampOf(const std::string& path) {
    namespace fs = std::filesystem;
    FileStamp stamp;
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error)
        return stamp;
    const auto modified = fs::last_write_time(path, error);
    if (error)
        return stamp;
    stamp.size = size;
    stamp.modified = modified.time_since_epoch().count();
    return stamp;
}

std::string ArDataset::datPathOf(const std::string& xmlPath) {
    return std::filesystem::path(xmlPath).replace_extension(".dat").string();
}

void ArDataset::unload() {
    if (backendId_)
        tracker_.ar_.backend().unloadDataset(*backendId_);
    backendId_.reset();
    path_.clear();
    names_.clear();
    xmlStamp_ = {};
    datStamp_ = {};
}

}  // namespace tracker
