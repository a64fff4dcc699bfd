#include "tracker/ar/ObjectTracker.h"

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "tracker/ar/ArEngine.h"
#include "tracker/ar/ImageTarget.h"

namespace tracker {

ObjectTracker::ObjectTracker(ArEngine& engine) : ar_(engine) {}

ObjectTracker::~ObjectTracker() = default;

ArDataset& ObjectTracker::createDataset() {
    datasets_.push_back(std::unique_ptr<ArDataset>(new ArDataset(*this)));
    return *datasets_.back();
}

bool ObjectTracker::destroyDataset(ArDataset& dataset) {
    const auto it = std::find_if(datasets_.begin(), datasets_.end(),
                                 [&](const auto& d) { return d.get() == &dataset; });
    if (it == datasets_.end())
        return false;
    deactivateDataset(dataset);
    dataset.unload();
    datasets_.erase(it);
    return true;
}

std::vector<ArDataset*> ObjectTracker::datasets() const {
    std::vector<ArDataset*> out;
    for (const auto& d : datasets_)
        out.push_back(d.get());
    return out;
}

bool ObjectTracker::activateDataset(ArDataset& dataset) {
    if (&dataset.tracker_ != this || !dataset.isLoaded()) {
        engine::Log::warning("only a loaded dataset can be activated");
        return false;
    }
    if (dataset.active_)
        return true;
    if (!ar_.backend().activateDataset(*dataset.backendId_)) {
        engine::Log::warning("dataset " + dataset.path_ + " could not be activated");
        return false;
    }
    dataset.active_ = true;
    provideImageTargets(dataset);
    return true;
}

void ObjectTracker::provideImageTargets(const ArDataset& dataset) {
    if (&dataset.tracker_ != this || !dataset.active_ || !engine::Engine::exists())
        return;
    // Targets that the scene data does not hold yet get a node of their own.
    const auto targets = ar_.imageTargets();
    for (const std::string& name : dataset.names_) {
        const bool present = std::any_of(targets.begin(), targets.end(), [&](ImageTarget* t) {
            return t->trackableName() == name;
        });
        if (!present)
            engine::Engine::current()
                .createNode("ImageTarget_" + name)
                .addComponent<ImageTarget>(name);
    }
}

bool ObjectTracker::deactivateDataset(ArDataset& dataset) {
    if (&dataset.tracker_ != this || !dataset.active_)
        return false;
    ar_.backend().deactivateDataset(*dataset.backendId_);
    dataset.active_ = false;
    return true;
}

std::vector<ArDataset*> ObjectTracker::activeDatasets() const {
    std::vector<ArDataset*> out;
    for (const auto& d : datasets_)
        if (d->active_)
            out.push_back(d.get());
    return out;
}

void ObjectTracker::armTrackables(std::optional<std::vector<std::string>> names) {
    if (names == armed_)
        return;
    armed_ = std::move(names);
    ar_.backend().searchOnly(armed_);
}

bool ObjectTracker::isTrackable(std::string_view name) const {
    if (armed_ && std::find(armed_->begin(), armed_->end(), name) == armed_->end())
        return false;
    return std::any_of(datasets_.begin(), datasets_.end(),
                       [&](const auto& d) { return d->active_ && d->hasTrackable(name); });
}

void ObjectTracker::start() {
    if (active_)
        return;
    active_ = true;
    ar_.backend().startTracking();
}

void ObjectTracker::stop() {
    if (!active_)
        return;
    active_ = false;
    ar_.backend().stopTracking();
}

void ObjectTracker::addSearchFolder(std::string folder) {
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end())
        folders_.push_back(std::move(folder));
}

std::optional<std::string> ObjectTracker::findDataset(std::string_view name) const {
    namespace fs = std::filesystem;
    for (const auto& folder : folders_) {
        const fs::path xml = fs::path(folder) / (std::string(name) + ".xml");
        fs::path dat = xml;
        dat.replace_extension(".dat");
        std::error_code ec;
        if (fs::is_regular_file(xml, ec) && fs::is_regular_file(dat, ec))
            return xml.string();
    }
    return std::nullopt;
}

}  // namespace tracker
