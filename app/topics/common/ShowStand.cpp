#include "common/ShowStand.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/DrawnScreenBox.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetOverlap.h"

namespace globelens {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;

// Where the camera draws the node's renderers, as a screen rectangle.
std::optional<Rect> drawnRect(const engine::Node& node, const engine::Camera& camera) {
    const std::optional<engine::ScreenBox> box = engine::drawnScreenBox(node, camera);
    if (!box)
        return std::nullopt;
    return Rect::fromCorners(box->min, box->max);
}

}  // namespace

void ShowStand::onLateUpdate() {
    engine::Node* shown = nullptr;
    for (std::size_t i = 0; i < node().childCount() && !shown; ++i)
        if (node().child(i).activeSelf())
            shown = &node().child(i);
    if (!shown) {
        fitted_ = nullptr;
        return;
    }
    // The cards are looked up by name when an object comes to be shown (the page is loaded
    // by then) or one of them has gone, not every frame.
    const bool gone = std::any_of(cardNodes_.begin(), cardNodes_.end(),
                                  [](const engine::WeakRef<engine::Node>& n) { return !n; });
    if (shown != fitted_ || gone) {
        cardNodes_.clear();
        for (const std::string& name : ClearOf)
            for (engine::Node* n : engine().findAll(name))
                cardNodes_.emplace_back(n);
    }
    std::vector<Rect> cards;
    float perUnit = 0;
    for (const engine::WeakRef<engine::Node>& n : cardNodes_) {
        const std::optional<Rect> screen = engine::ui::shownRect(*n);
        if (!screen)
            continue;
        cards.push_back(*screen);
        if (const auto* rt = n->getComponent<engine::ui::RectTransform>())
            if (const engine::ui::Canvas* canvas = rt->canvas())
                perUnit = canvas->scaleFactor();
    }
    const Vec2 screen = engine().input().screenSize();
    if (shown == fitted_ && screen == fittedScreen_ && cards == fittedCards_)
        return;
    fitted_ = shown;
    fittedScreen_ = screen;
    fittedCards_ = cards;
    fit(*shown, cards, Gap * (perUnit > 0 ? perUnit : 1.0f));
}

void ShowStand::fit(engine::Node& shown, const std::vector<Rect>& cards, float gap) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    shown.transform().setLocalPosition({0, 0, 0});
    const std::optional<Rect> drawn = drawnRect(shown, *camera);
    if (!drawn || drawn->width() <= 0 || drawn->height() <= 0)
        return;
    // The room left: the screen less each card that comes within the gap, on the side of the
    // object's centre it lies on (above or below it first).
    const Vec2 c = drawn->center();
    const Vec2 screen = engine().input().screenSize();
    const Rect near{drawn->min - Vec2{gap, gap}, drawn->size + Vec2{2 * gap, 2 * gap}};
    Vec2 lo{gap, gap}, hi{screen.x - gap, screen.y - gap};
    for (const Rect& card : cards) {
        const bool acrossX = card.min.x < near.max().x && card.max().x > near.min.x;
        const bool acrossY = card.min.y < near.max().y && card.max().y > near.min.y;
        if (!acrossX || !acrossY)
            continue;
        if (card.min.y >= c.y)
            hi.y = std::min(hi.y, card.min.y - gap);
        else if (card.max().y <= c.y)
            lo.y = std::max(lo.y, card.max().y + gap);
        else if (card.min.x >= c.x)
            hi.x = std::min(hi.x, card.min.x - gap);
        else if (card.max().x <= c.x)
            lo.x = std::max(lo.x, card.max().x + gap);
    }
    if (hi.x <= lo.x || hi.y <= lo.y)
        return;
    const float k =
        std::min({1.0f, (hi.x - lo.x) / drawn->width(), (hi.y - lo.y) / drawn->height()});
    const Vec2 half = drawn->size * (k * 0.5f);
    const Vec2 to{std::clamp(c.x, lo.x + half.x, hi.x - half.x),
                  std::clamp(c.y, lo.y + half.y, hi.y - half.y)};
    if (k == 1 && to == c)
        return;
    // Back by 1 / k draws it k times the size; then along the view to where `to` is seen.
    const engine::ScreenProjection view = camera->screenProjection();
    const float depth =
        camera->worldToCameraMatrix().transformPoint(shown.transform().position()).z;
    const Vec3 from = view.direction(c) * depth;
    const Vec3 there = view.direction(to) * (depth / k);
    shown.transform().setPosition(shown.transform().position() +
                                  camera->node().transform().rotation() * (there - from));
}

}  // namespace globelens
