#include "engine/ui/HitTest.h"

#include <algorithm>

#include "Layout.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

void collect(Node& node, const Frame& frame, const Rect* clip, Vec2 p, Canvas& canvas,
             std::vector<UiHit>& out) {
    const Rect screen = frame.screenRect();
    if (!clip || clip->contains(p)) {
        if (screen.contains(p)) {
            for (auto* g : node.getComponents<Graphic>()) {
                if (g->acceptsPointer()) {
                    out.push_back({&node, g, &canvas});
                    break;
                }
            }
        }
    }
    Rect masked;
    if (node.getComponent<RectMask>()) {
        masked = clip ? clip->intersect(screen) : screen;
        clip = &masked;
    }
    for (Node* child : node.children()) {
        if (!child->activeSelf() || child->getComponent<Canvas>())
            continue;  // a nested canvas is hit on its own, in its own order
        const auto* rt = child->getComponent<RectTransform>();
        collect(*child, rt ? childFrame(frame, *rt) : frame, clip, p, canvas, out);
    }
}

}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(Engine& engine) {
    std::vector<Canvas*> out;
    for (Scene* scene : engine.loadedScenes())
        for (Node* root : scene->roots())
            for (Canvas* c : root->getComponentsInChildren<Canvas>())
                if (c->isActiveAndEnabled())
                    out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return out;
}

std::vector<UiHit> raycastAll(Engine& engine, Vec2 screen) {
    std::vector<UiHit> hits;
    for (Canvas* canvas : canvasesInDrawOrder(engine))
        collect(canvas->node(), canvasFrame(*canvas), nullptr, screen, *canvas, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Node* hitTest(Engine& engine, Vec2 screen) {
    auto hits = raycastAll(engine, screen);
    return hits.empty() ? nullptr : hits.front().node;
}

Node* hitTest(Vec2 screen) {
    return hitTest(Engine::current(), screen);
}

}  // namespace engine::ui
