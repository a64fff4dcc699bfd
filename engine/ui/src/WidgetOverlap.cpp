#include "engine/ui/WidgetOverlap.h"

#include <optional>

#include "Layout.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

constexpr float kSlack = 0.5f;

bool drawsSomething(const Node& node) {
    for (const Graphic* g : node.getComponents<Graphic>()) {
        if (!g->isShown() || g->color().a == 0)
            continue;
        if (const auto* text = dynamic_cast<const Text*>(g)) {
            if (!text->text().empty())
                return true;
        } else if (dynamic_cast<const Image*>(g) || dynamic_cast<const RawImage*>(g)) {
            return true;
        }
    }
    return false;
}

void collect(Node& node, const Frame& frame, std::optional<Rect> clip,
             std::vector<ShownWidget>& out) {
    Rect screen = frame.screenRect();
    if (clip)
        screen = clip->intersect(screen);
    if (screen.width() > kSlack && screen.height() > kSlack && drawsSomething(node))
        out.push_back({&node, screen});
    if (node.getComponent<RectMask>())
        clip = screen;
    for (Node* child : node.children()) {
        if (!child->activeSelf() || child->getComponent<Canvas>())
            continue;
        const auto* rt = child->getComponent<RectTransform>();
        collect(*child, rt ? childFrame(frame, *rt) : frame, clip, out);
    }
}

bool holds(const Rect& outer, const Rect& inner) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

}  // namespace

std::vector<ShownWidget> shownWidgets(Engine& engine) {
    std::vector<ShownWidget> out;
    for (Canvas* canvas : canvasesInDrawOrder(engine))
        collect(canvas->node(), canvasFrame(*canvas), std::nullopt, out);
    return out;
}

std::optional<Rect> shownRect(const Node& node) {
    const auto* rt = node.getComponent<RectTransform>();
    if (!rt || !node.activeInHierarchy() || !drawsSomething(node))
        return std::nullopt;
    const Rect screen = rt->screenRect();
    if (screen.width() <= kSlack || screen.height() <= kSlack)
        return std::nullopt;
    return screen;
}

std::vector<WidgetOverlap> overlappingWidgets(Engine& engine) {
    const std::vector<ShownWidget> shown = shownWidgets(engine);
    const Vec2 size = engine.input().screenSize();
    const Rect whole{{0, 0}, size};
    // The first widget of the layer each widget is drawn in.
    std::vector<std::size_t> layer(shown.size());
    for (std::size_t i = 0, first = 0; i < shown.size(); ++i) {
        if (holds(shown[i].screen, whole))
            first = i;
        layer[i] = first;
    }
    std::vector<WidgetOverlap> out;
    for (std::size_t j = 0; j < shown.size(); ++j) {
        for (std::size_t i = layer[j]; i < j; ++i) {
            const Rect& a = shown[i].screen;
            const Rect& b = shown[j].screen;
            const Rect both = a.intersect(b);
            if (both.width() <= kSlack || both.height() <= kSlack || holds(a, b) || holds(b, a))
                continue;
            out.push_back({shown[i].node, shown[j].node, both});
        }
    }
    return out;
}

}  // namespace engine::ui
