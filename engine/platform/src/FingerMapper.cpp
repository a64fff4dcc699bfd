#include "engine/platform/FingerMapper.h"

#include <algorithm>

namespace engine {

void FingerMapper::mouseDown(Vec2 at) {
    if (mouseDown_ || idInUse(kMouseFinger))
        return;
    mouseDown_ = true;
    mouse_ = at;
    input_.queueTouch(kMouseFinger, TouchPhase::Began, toScreen(at));
    if (mirror_ && !idInUse(kMirrorFinger)) {
        mirrorDown_ = true;
        input_.queueTouch(kMirrorFinger, TouchPhase::Began, toScreen(mirrored(at)));
    }
}

void FingerMapper::mouseMove(Vec2 at) {
    if (!mouseDown_)
        return;
    mouse_ = at;
    input_.queueTouch(kMouseFinger, TouchPhase::Moved, toScreen(at));
    if (mirrorDown_)
        input_.queueTouch(kMirrorFinger, TouchPhase::Moved, toScreen(mirrored(at)));
}

void FingerMapper::mouseUp(Vec2 at) {
    if (!mouseDown_)
        return;
    mouseDown_ = false;
    if (mirrorDown_) {
        mirrorDown_ = false;
        input_.queueTouch(kMirrorFinger, TouchPhase::Ended, toScreen(mirrored(at)));
    }
    input_.queueTouch(kMouseFinger, TouchPhase::Ended, toScreen(at));
}

void FingerMapper::setMirror(bool on) {
    if (on == mirror_)
        return;
    mirror_ = on;
    if (!mouseDown_)
        return;
    if (on && !mirrorDown_ && !idInUse(kMirrorFinger)) {
        mirrorDown_ = true;
        input_.queueTouch(kMirrorFinger, TouchPhase::Began, toScreen(mirrored(mouse_)));
    } else if (!on && mirrorDown_) {
        mirrorDown_ = false;
        input_.queueTouch(kMirrorFinger, TouchPhase::Ended, toScreen(mirrored(mouse_)));
    }
}

bool FingerMapper::idInUse(int id) const {
    if (id == kMouseFinger && mouseDown_)
        return true;
    if (id == kMirrorFinger && mirrorDown_)
        return true;
    return std::any_of(touches_.begin(), touches_.end(),
                       [&](const TouchFinger& t) { return t.id == id; });
}

int FingerMapper::freeId() const {
    int id = 0;
    while (idInUse(id))
        ++id;
    return id;
}

void FingerMapper::touchDown(std::int64_t finger, Vec2 at) {
    if (std::any_of(touches_.begin(), touches_.end(),
                    [&](const TouchFinger& t) { return t.source == finger; }))
        return;
    const int id = freeId();
    touches_.push_back({finger, id, at});
    input_.queueTouch(id, TouchPhase::Began, toScreen(at));
}

void FingerMapper::touchMove(std::int64_t finger, Vec2 at) {
    for (auto& t : touches_) {
        if (t.source == finger) {
            t.last = at;
            input_.queueTouch(t.id, TouchPhase::Moved, toScreen(at));
            return;
        }
    }
}

void FingerMapper::touchUp(std::int64_t finger, Vec2 at) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const TouchFinger& t) { return t.source == finger; });
    if (it == touches_.end())
        return;
    input_.queueTouch(it->id, TouchPhase::Ended, toScreen(at));
    touches_.erase(it);
}

void FingerMapper::cancelAll() {
    if (mirrorDown_)
        input_.queueTouch(kMirrorFinger, TouchPhase::Canceled, toScreen(mirrored(mouse_)));
    if (mouseDown_)
        input_.queueTouch(kMouseFinger, TouchPhase::Canceled, toScreen(mouse_));
    for (const auto& t : touches_)
        input_.queueTouch(t.id, TouchPhase::Canceled, toScreen(t.last));
    mouseDown_ = mirrorDown_ = false;
    touches_.clear();
}

}  // namespace engine
