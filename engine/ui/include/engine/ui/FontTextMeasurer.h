#pragma once

#include <memory>

#include "engine/media/FontLibrary.h"
#include "engine/ui/TextMeasurer.h"

namespace engine::ui {

// Measures with the app's font library, so layout and rendering break lines alike.
class FontTextMeasurer : public TextMeasurer {
  public:
    explicit FontTextMeasurer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

    const std::shared_ptr<FontLibrary>& fonts() const { return fonts_; }
    void setFonts(std::shared_ptr<FontLibrary> fonts) {
        fonts_ = std::move(fonts);
        changed();
    }

    float preferredHeight(std::string_view text, int fontSize, float width,
                          float pixelsPerUnit) const override;
    float preferredWidth(std::string_view text, int fontSize) const override;

  private:
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace engine::ui
