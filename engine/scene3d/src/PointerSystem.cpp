#include "engine/scene3d/PointerSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/ColliderPointerHandler.h"
#include "engine/scene3d/Physics.h"

namespace engine {

namespace {

enum class Phase { Press, Drag, Release };

std::vector<WeakRef<Component>> handlersOn(const Node& node) {
    std::vector<WeakRef<Component>> out;
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        Component& c = node.component(i);
        if (c.isActiveAndEnabled() && dynamic_cast<ColliderPointerHandler*>(&c))
            out.emplace_back(&c);
    }
    return out;
}

void deliver(Engine& engine, Node& target, Phase phase, const PointerEvent& event) {
    // Collected first: a handler may add or remove components while we call.
    for (auto& ref : handlersOn(target)) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        auto* h = dynamic_cast<ColliderPointerHandler*>(c);
        switch (phase) {
            case Phase::Press:
                engine.guarded(*c, "onPress", [&] { h->onPress(event); });
                break;
            case Phase::Drag:
                engine.guarded(*c, "onDrag", [&] { h->onDrag(event); });
                break;
            case Phase::Release:
                engine.guarded(*c, "onRelease", [&] { h->onRelease(event); });
                break;
        }
    }
}

}  // namespace

Node* PointerSystem::pressedNode(int touchId) const {
    for (const auto& p : presses_)
        if (p.touchId == touchId)
            return p.target.get();
    return nullptr;
}

void PointerSystem::press(Engine& engine, int touchId, Vec2 position) {
    if (isOverUi(position))
        return;
    const Camera* camera = Camera::main();
    if (!camera)
        return;
    const auto hit = Physics::raycast(camera->screenPointToRay(position));
    if (!hit)
        return;
    for (Node* n = hit->node; n; n = n->parent()) {
        if (handlersOn(*n).empty())
            continue;
        presses_.push_back({touchId, WeakRef<Node>(n), *hit, position});
        deliver(engine, *n, Phase::Press, {touchId, position, {}, *hit});
        return;
    }
}

void PointerSystem::onFrameBegin(Engine& engine) {
    const auto findPress = [this](int id) {
        return std::find_if(presses_.begin(), presses_.end(),
                            [id](const Press& p) { return p.touchId == id; });
    };
    const auto release = [&](std::vector<Press>::iterator it, Vec2 position, Vec2 delta) {
        const Press p = *it;
        presses_.erase(it);
        if (Node* n = p.target.get())
            deliver(engine, *n, Phase::Release, {p.touchId, position, delta, p.hit});
    };

    // Copied: handlers run app code, which may queue input but must not change this frame's.
    const std::vector<Touch> touches = engine.input().touches();
    std::set<int> down;
    for (const Touch& t : touches) {
        const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger we did not see down last frame is new even if it already lifted: a tap
        // shorter than a frame still presses.
        const bool isNew = t.phase == TouchPhase::Began || !down_.contains(t.id);
        if (isNew) {
            if (auto it = findPress(t.id); it != presses_.end())
                release(it, t.position, {});
            press(engine, t.id, t.position);
        } else if (!ending) {
            if (auto it = findPress(t.id); it != presses_.end()) {
                it->position = t.position;
                const Press p = *it;
                if (Node* n = p.target.get())
                    deliver(engine, *n, Phase::Drag, {t.id, t.position, t.delta, p.hit});
            }
        }
        if (ending) {
            if (auto it = findPress(t.id); it != presses_.end())
                release(it, t.position, isNew ? Vec2{} : t.delta);
        } else {
            down.insert(t.id);
        }
    }
    // Fingers that vanished without lifting.
    for (std::size_t i = presses_.size(); i-- > 0;)
        if (!down.contains(presses_[i].touchId))
            release(presses_.begin() + static_cast<std::ptrdiff_t>(i), presses_[i].position, {});
    // Presses whose object is gone are forgotten.
    std::erase_if(presses_, [](const Press& p) { return !p.target.alive(); });
    down_ = std::move(down);
}

}  // namespace engine
