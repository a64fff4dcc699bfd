#include "engine/scene3d/DrawnScreenBox.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/scene3d/Bounds.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine {

std::optional<ScreenBox> drawnScreenBox(const Node& node, const Camera& camera) {
    std::optional<ScreenBox> out;
    for (const auto* mesh : node.getComponentsInChildren<MeshRenderer>()) {
        if (!mesh->isActiveAndEnabled() || mesh->material().color.a <= 0)
            continue;
        const Bounds b = mesh->worldBounds();
        for (int c = 0; c < 8; ++c) {
            const Vec3 p = camera.worldToScreenPoint(b.corner(c));
            const Vec2 q{p.x, p.y};
            if (!out) {
                out = ScreenBox{q, q};
                continue;
            }
            out->min = {std::min(out->min.x, q.x), std::min(out->min.y, q.y)};
            out->max = {std::max(out->max.x, q.x), std::max(out->max.y, q.y)};
        }
    }
    return out;
}

}  // namespace engine
