#pragma once

#include <cmath>

#include "engine/scene3d/AnimationClip.h"

namespace engine::detail {

// Frame times are sums of frame deltas; a clip that has run its full length must count as
// ended even when the sum falls short by rounding.
inline constexpr double kClipEpsilon = 1e-9;

inline bool clipEnded(const AnimationClip& clip, double elapsed) {
    return !clip.loop && elapsed >= clip.length - kClipEpsilon;
}

inline double clipTime(const AnimationClip& clip, double elapsed) {
    if (clip.loop)
        return clip.length > 0 ? std::fmod(elapsed + kClipEpsilon, clip.length) : 0;
    return elapsed < clip.length ? elapsed : clip.length;
}

}  // namespace engine::detail
