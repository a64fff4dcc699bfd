#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "SdlHandles.h"
#include "engine/media/TextAlign.h"

namespace engine {
class FontLibrary;
}

namespace engine::render {

// A text laid out and drawn in white (the colour is applied when drawing), in pixels.
struct TextBlock {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int lineHeight = 0;
    int lines = 0;
    // Where the last line ends, for a caret.
    int lastLineEnd = 0;
};

// Rendered texts by string, pixel size, wrap width and alignment, kept while they are drawn.
class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(&fonts) {}

    // Texts made with another font library are dropped.
    void setFonts(FontLibrary& fonts);

    // `wrapWidth` <= 0 breaks only at "\n".
    TextBlock get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align);
    // Line height at a size without rendering.
    int lineHeight(int pixelSize);
    // The largest size from `pixelSize` down to `minSize` at which the text fits a box: all its
    // lines (wrapped to `wrapWidth`, or only at "\n" when it is 0) shown in `boxHeight` (a line
    // shows when half of it fits), none wider than `boxWidth`, and no word broken between
    // letters; `minSize` when none does.
    int fittingSize(std::string_view text, int pixelSize, int minSize, int wrapWidth,
                    float boxWidth, float boxHeight);

    void beginFrame(std::uint64_t frame) { frame_ = frame; }
    void evict(std::uint64_t unusedFrames);
    void clear() {
        entries_.clear();
        fits_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    // Texts rendered since the counter was last reset.
    std::size_t uploads() const { return uploads_; }
    void resetUploads() { uploads_ = 0; }

  private:
    struct Entry {
        TexturePtr texture;
        TextBlock block;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    std::uint64_t frame_ = 0;
    std::size_t uploads_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    struct Fit {
        int size = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Fit> fits_;
    std::string key_;
};

}  // namespace engine::render
