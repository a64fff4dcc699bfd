#include "engine/ui/Text.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine::ui {

float Text::preferredHeight(float width) const {
    const TextMeasurer& measurer = engine().service<TextMeasurer>();
    const float w = hOverflow_ == HorizontalOverflow::Overflow ? 0.0f : width;
    const float k = pixelsPerUnit();
    if (!height_.holds(measurer.revision(), w, k))
        height_ = {measurer.revision(), w, k, measurer.preferredHeight(text_, fontSize_, w, k)};
    return height_.value;
}

float Text::pixelsPerUnit() const {
    const auto* rt = node().getComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas)
        return 1;
    float k = canvas->scaleFactor();
    for (const Node* n = &node(); n && n != &canvas->node(); n = n->parent())
        k *= n->transform().localScale().y;
    return k;
}

float Text::preferredHeight() const {
    const auto* rt = node().getComponent<RectTransform>();
    return preferredHeight(rt ? rt->rect().width() : 0.0f);
}

float Text::preferredWidth() const {
    const TextMeasurer& measurer = engine().service<TextMeasurer>();
    if (!width_.holds(measurer.revision(), 0, 0))
        width_ = {measurer.revision(), 0, 0, measurer.preferredWidth(text_, fontSize_)};
    return width_.value;
}

}  // namespace engine::ui
