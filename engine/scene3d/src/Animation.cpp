#include "engine/scene3d/Animation.h"

#include "ClipTime.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

void Animation::addClip(AnimationClip clip) {
    const int at = find(clip.name);
    if (at >= 0)
        clips_[static_cast<std::size_t>(at)] = std::move(clip);
    else
        clips_.push_back(std::move(clip));
}

int Animation::find(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::clip(std::string_view name) const {
    const int at = find(name);
    return at < 0 ? nullptr : &clips_[static_cast<std::size_t>(at)];
}

double Animation::clipLength(std::string_view name) const {
    const AnimationClip* c = clip(name);
    return c ? c->length : 0;
}

bool Animation::play(std::string_view name) {
    const int at = find(name);
    if (at < 0) {
        Log::warning("animation clip \"" + std::string(name) + "\" not found on \"" +
                     node().name() + "\"");
        return false;
    }
    current_ = at;
    heldElapsed_ = 0;
    startTime_ = engine().time();
    return true;
}

void Animation::stop() {
    current_ = -1;
}

double Animation::elapsed() const {
    return clockRunning_ ? engine().time() - startTime_ : heldElapsed_;
}

const AnimationClip* Animation::currentClip() const {
    if (current_ < 0)
        return nullptr;
    const AnimationClip& c = clips_[static_cast<std::size_t>(current_)];
    return detail::clipEnded(c, elapsed()) ? nullptr : &c;
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationClip* c = currentClip();
    return c && c->name == name;
}

double Animation::time() const {
    const AnimationClip* c = currentClip();
    return c ? detail::clipTime(*c, elapsed()) : 0;
}

void Animation::onEnable() {
    startTime_ = engine().time() - heldElapsed_;
    clockRunning_ = true;
}

void Animation::onDisable() {
    heldElapsed_ = engine().time() - startTime_;
    clockRunning_ = false;
}

void Animation::onStart() {
    if (playAutomatically_ && !defaultClip_.empty())
        play(defaultClip_);
}

void Animation::onLateUpdate() {
    if (current_ < 0)
        return;
    const AnimationClip& c = clips_[static_cast<std::size_t>(current_)];
    const double e = elapsed();
    if (!c.track.empty())
        c.track.apply(static_cast<float>(detail::clipTime(c, e)), node().transform());
    if (detail::clipEnded(c, e))
        current_ = -1;
}

}  // namespace engine
