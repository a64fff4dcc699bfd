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
