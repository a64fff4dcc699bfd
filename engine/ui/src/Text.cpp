#include "engine/ui/Text.h"

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Text::preferredHeight(float width) const {
    const float w = hOverflow_ == HorizontalOverflow::Overflow ? 0.0f : width;
    return UiSystem::of(engine()).textMeasurer().preferredHeight(text_, fontSize_, w);
}

float Text::preferredHeight() const {
    const auto* rt = node().getComponent<RectTransform>();
    return preferredHeight(rt ? rt->rect().width() : 0.0f);
}

float Text::preferredWidth() const {
    return UiSystem::of(engine()).textMeasurer().preferredWidth(text_, fontSize_);
}

}  // namespace engine::ui
