#include "engine/ui/FontTextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float FontTextMeasurer::preferredHeight(std::string_view text, int fontSize, float width,
                                        float pixelsPerUnit) const {
    const float k = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * k));
    if (pixelSize < 1)
        return 0;
    // A positive width below one pixel still wraps, at every character.
    const int w = width > 0 ? std::max(1, static_cast<int>(std::floor(width * k))) : 0;
    return static_cast<float>(fonts_->font(pixelSize).preferredHeight(text, w)) / k;
}

float FontTextMeasurer::preferredWidth(std::string_view text, int fontSize) const {
    return static_cast<float>(fonts_->font(fontSize).preferredWidth(text));
}

}  // namespace engine::ui
