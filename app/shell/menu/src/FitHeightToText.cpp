#include "app/shell/FitHeightToText.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace globelens {

void FitHeightToText::fit() {
    auto* text = node().getComponentInChildren<engine::ui::Text>(true);
    auto* rect = node().getComponent<engine::ui::RectTransform>();
    auto* textRect = text ? text->node().getComponent<engine::ui::RectTransform>() : nullptr;
    if (!textRect || !rect || !engine().findService<engine::ui::TextMeasurer>())
        return;
    const float width = textRect->rect().size.x;
    // The same width in units can break differently at another screen scale.
    const float scale = text->pixelsPerUnit();
    if (text->text() == fitted_ && width == fittedWidth_ && scale == fittedScale_)
        return;
    fitted_ = text->text();
    fittedWidth_ = width;
    fittedScale_ = scale;
    rect->setHeight(text->preferredHeight(width) + padding);
}

}  // namespace globelens
