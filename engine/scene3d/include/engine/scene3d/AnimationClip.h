#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Transform;

// A value of a track at a time (seconds from the clip's start).
struct Keyframe {
    float time = 0;
    Vec3 value;
};

// Optional motion of the animated node: local position, local Euler angles (degrees) and local
// scale, each linear between keys and held before the first and after the last. An empty key
// list leaves that part of the pose alone.
struct TransformTrack {
    std::vector<Keyframe> position;
    std::vector<Keyframe> eulerAngles;
    std::vector<Keyframe> scale;

    bool empty() const { return position.empty() && eulerAngles.empty() && scale.empty(); }
    void apply(float time, Transform& target) const;
};

// A named stretch of animation. Its length is what players wait for; a looping clip starts
// over at its end, any other clip stops there.
struct AnimationClip {
    std::string name;
    double length = 0;
    bool loop = false;
    TransformTrack track;
};

// Samples keys linearly (held outside their range); an empty list gives `fallback`.
Vec3 sampleKeys(const std::vector<Keyframe>& keys, float time, Vec3 fallback);

}  // namespace engine
