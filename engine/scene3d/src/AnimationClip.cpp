#include "engine/scene3d/AnimationClip.h"

#include <algorithm>

#include "engine/Transform.h"

namespace engine {

Vec3 sampleKeys(const std::vector<Keyframe>& keys, float time, Vec3 fallback) {
    if (keys.empty())
        return fallback;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

void TransformTrack::apply(float time, Transform& target) const {
    if (!position.empty())
        target.setLocalPosition(sampleKeys(position, time, {}));
    if (!eulerAngles.empty())
        target.setLocalEulerAngles(sampleKeys(eulerAngles, time, {}));
    if (!scale.empty())
        target.setLocalScale(sampleKeys(scale, time, Vec3::one()));
}

}  // namespace engine
