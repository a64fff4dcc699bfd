#include "engine/render/CameraBackdrop.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Enabled backdrops in the order they were enabled. Only one engine runs at a time, and
// onDisable runs before destruction, so the list holds no dangling pointer.
std::vector<CameraBackdrop*>& live() {
    static std::vector<CameraBackdrop*> list;
    return list;
}
}  // namespace

void CameraBackdrop::setPicture(std::shared_ptr<const Picture> picture) {
    picture_ = std::move(picture);
    ++version_;
}

BackdropFrame CameraBackdrop::frame() const {
    if (source_)
        return source_();
    if (!picture_ || picture_->empty())
        return {};
    return {picture_->width(),         picture_->height(), 4,
            picture_->pixels().data(), version_,           picture_};
}

CameraBackdrop* CameraBackdrop::current() {
    const auto& list = live();
    return list.empty() ? nullptr : list.back();
}

void CameraBackdrop::onEnable() {
    live().push_back(this);
}

void CameraBackdrop::onDisable() {
    std::erase(live(), this);
}

}  // namespace engine
