#include "app/input/FingerTouch.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace globelens {

void FingerTouch::onUpdate() {
    const auto& touches = engine().input().touches();
    engine::Transform& t = node().transform();
    if (touches.size() == 1 && touches[0].phase == engine::TouchPhase::Moved) {
        const engine::Vec2 d = touches[0].delta;
        // Without a parent the world's axes stand in for the parent's.
        const engine::Node* parent = node().parent();
        const engine::Vec3 up = parent ? parent->transform().up() : engine::Vec3::up();
        const engine::Vec3 right = parent ? parent->transform().right() : engine::Vec3::right();
        const engine::Vec3 angles =
            std::abs(d.x) > std::abs(d.y) ? up * (-d.x * 0.25f) : right * (d.y * 0.25f);
        t.setRotation(engine::Quat::fromEuler(angles) * t.rotation());
        return;
    }
    if (touches.size() != 2)
        return;
    const engine::Touch& a = touches[0];
    const engine::Touch& b = touches[1];
    if (b.phase == engine::TouchPhase::Began) {
        oldTouch1 = a;
        oldTouch2 = b;
        return;
    }
    const float before = (oldTouch2.position - oldTouch1.position).length();
    const float now = (b.position - a.position).length();
    const float s = (now - before) / 100.0f;
    const engine::Vec3 scale = t.localScale();
    const engine::Vec3 candidate{scale.x + s, scale.y + s, scale.z + s};
    auto within = [this](float v) { return v > minScale && v < maxScale; };
    if (within(candidate.x) && within(candidate.y) && within(candidate.z))
        t.setLocalScale(candidate);
    oldTouch1 = a;
    oldTouch2 = b;
}

}  // namespace globelens
