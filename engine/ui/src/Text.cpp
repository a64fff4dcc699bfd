#include "engine/ui/Text.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine::ui {

float Text::preferredHeight(float width) const {
    const float w = hOverflow_ == HorizontalOverflow::Overflow ? 0.0f : width;
    return engine().service<TextMeasurer>().preferredHeight(text_, fontSize_, w, pixelsPerUnit());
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
    return engine().service<TextMeasurer>().preferredWidth(text_, fontSize_);
}

}  // namespace engine::ui
