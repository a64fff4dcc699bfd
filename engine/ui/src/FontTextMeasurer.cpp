#include "engine/ui/FontTextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float FontTextMeasurer::preferredHeight(std::string_view text, int fontSize, float width) const {
    // A positive width below one pixel still wraps, at every character.
    const int w = width > 0 ? std::max(1, static_cast<int>(std::floor(width))) : 0;
    return static_cast<float>(fonts_->font(fontSize).preferredHeight(text, w));
}

float FontTextMeasurer::preferredWidth(std::string_view text, int fontSize) const {
    return static_cast<float>(fonts_->font(fontSize).preferredWidth(text));
}

}  // namespace engine::ui
