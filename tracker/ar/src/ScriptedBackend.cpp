#include "tracker/ar/ScriptedBackend.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace tracker {

namespace {

// The `name` attributes of <ImageTarget> elements; enough of XML for the dataset files.
std::vector<std::string> trackableNamesIn(const std::string& xml) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = xml.find("<ImageTarget", at)) != std::string::npos) {
        const std::size_t end = xml.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string element = xml.substr(at, end - at);
        at = end;
        // Skip elements whose name only starts the same way.
        const char after = element.size() > 12 ? element[12] : ' ';
        if (after != ' ' && after != '\t' && after != '\n' && after != '\r' && after != '/')
            continue;
        for (const char quote : {'"', '\''}) {
            const std::string key = std::string(" name=") + quote;
            const std::size_t k = element.find(key);
            if (k == std::string::npos)
                continue;
            const std::size_t v = k + key.size();
            const std::size_t close = element.find(quote, v);
            if (close != std::string::npos)
                names.push_back(element.substr(v, close - v));
            break;
        }
    }
    return names;
}

}  // namespace

void ScriptedBackend::setFound(std::string name, TrackedPose pose, TrackingStatus status) {
    for (auto& s : seen_) {
        if (s.name == name) {
            s.pose = pose;
            s.status = status;
            return;
        }
    }
    seen_.push_back({std::move(name), pose, status});
}

void ScriptedBackend::setLost(std::string_view name) {
    std::erase_if(seen_, [&](const TargetObservation& s) { return s.name == name; });
}

bool ScriptedBackend::isFound(std::string_view name) const {
    return std::any_of(seen_.begin(), seen_.end(),
                       [&](const TargetObservation& s) { return s.name == name; });
}

void ScriptedBackend::scriptDataset(std::string xmlPath, std::vector<std::string> names) {
    scripted_.insert_or_assign(std::move(xmlPath), std::move(names));
}

void ScriptedBackend::failDataset(std::string xmlPath) {
    scripted_.insert_or_assign(std::move(xmlPath), std::nullopt);
}

std::vector<std::string> ScriptedBackend::activeDatasetPaths() const {
    std::vector<std::string> out;
    for (const auto& [id, d] : loaded_)
        if (d.active)
            out.push_back(d.path);
    return out;
}

bool ScriptedBackend::initialise() {
    initialised_ = initialiseOk_;
    return initialiseOk_;
}

std::optional<BackendDataset> ScriptedBackend::loadDataset(const std::string& xmlPath) {
    std::vector<std::string> names;
    if (const auto it = scripted_.find(xmlPath); it != scripted_.end()) {
        if (!it->second)
            return std::nullopt;
        names = *it->second;
    } else {
        namespace fs = std::filesystem;
        const fs::path xml(xmlPath);
        fs::path dat = xml;
        dat.replace_extension(".dat");
        std::error_code ec;
        if (!fs::is_regular_file(xml, ec) || !fs::is_regular_file(dat, ec))
            return std::nullopt;
        std::ifstream in(xml, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in && !in.eof())
            return std::nullopt;
        names = trackableNamesIn(text.str());
    }
    const int id = nextId_++;
    loaded_[id] = {xmlPath, false};
    return BackendDataset{id, std::move(names)};
}

void ScriptedBackend::unloadDataset(int id) {
    loaded_.erase(id);
}

bool ScriptedBackend::activateDataset(int id) {
    const auto it = loaded_.find(id);
    if (it == loaded_.end())
        return false;
    it->second.active = true;
    return true;
}

void ScriptedBackend::deactivateDataset(int id) {
    if (const auto it = loaded_.find(id); it != loaded_.end())
        it->second.active = false;
}

bool ScriptedBackend::startCamera() {
    if (!cameraAvailable_)
        return false;
    cameraRunning_ = true;
    focusMode_ = FocusMode::Normal;
    ++cameraStarts_;
    return true;
}

void ScriptedBackend::stopCamera() {
    cameraRunning_ = false;
}

bool ScriptedBackend::setFocusMode(FocusMode mode) {
    focusRequests_.push_back(mode);
    if (!cameraRunning_ ||
        std::find(focusModes_.begin(), focusModes_.end(), mode) == focusModes_.end())
        return false;
    focusMode_ = mode;
    return true;
}

BackendFrame ScriptedBackend::processFrame(double) {
    ++frames_;
    BackendFrame frame;
    if (!cameraRunning_)
        return frame;
    if (std::exchange(loseCamera_, false)) {
        cameraRunning_ = false;
        frame.cameraLost = true;
        return frame;
    }
    if (picture_) {
        picture_->frameIndex = static_cast<std::uint64_t>(frames_);
        frame.picture = std::make_shared<const CameraPicture>(*picture_);
    }
    frame.intrinsics = intrinsics_;
    if (trackingRunning_)
        frame.targets = seen_;
    return frame;
}

}  // namespace tracker
