#include "engine/Input.h"

#include <algorithm>

namespace engine {

void Input::queueTouch(int id, TouchPhase phase, Vec2 position) {
    queuedTouches_.push_back({id, phase, position});
}

bool Input::keyDown(Key key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

const Touch* Input::touch(int id) const {
    for (const auto& t : touches_)
        if (t.id == id)
            return &t;
    return nullptr;
}

void Input::beginFrame() {
    keys_ = std::move(queuedKeys_);
    queuedKeys_.clear();
    wheel_ = queuedWheel_;
    queuedWheel_ = 0;
    text_ = std::move(queuedText_);
    queuedText_.clear();

    // Fingers that ended last frame are gone; the rest are stationary until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    for (const auto& q : queuedTouches_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == q.id; });
        if (q.phase == TouchPhase::Began) {
            if (it == touches_.end()) {
                touches_.push_back({q.id, TouchPhase::Began, q.position, {}});
            } else {
                it->phase = TouchPhase::Began;
                it->position = q.position;
            }
            continue;
        }
        if (it == touches_.end())
            continue;  // a move or release of a finger never pressed
        it->delta = it->delta + (q.position - it->position);
        it->position = q.position;
        // A finger that began this frame keeps reporting Began until it ends.
        if (q.phase == TouchPhase::Moved && it->phase == TouchPhase::Began)
            continue;
        it->phase = q.phase;
    }
    queuedTouches_.clear();
}

}  // namespace engine
