#pragma once

#include <cmath>

#include "engine/Node.h"
#include "engine/media/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Whether a text shows whole in its rectangle as the screen draws it, at its smallest size: all
// its lines shown (a line shows when half of it fits) and no word broken between letters.
inline bool showsWhole(const engine::ui::Text& text, engine::FontLibrary& fonts) {
    const float k = text.pixelsPerUnit();
    const int size = text.minFontSize() > 0 ? text.minFontSize() : text.fontSize();
    const engine::Font& font = fonts.font(static_cast<int>(std::lround(size * k)));
    const auto box = text.node().getComponent<engine::ui::RectTransform>()->rect().size * k;
    const int height = font.preferredHeight(text.text(), static_cast<int>(std::floor(box.x)));
    return font.widestWord(text.text()) <= box.x + 0.5f &&
           height <= box.y + font.lineHeight() * 0.5f;
}
