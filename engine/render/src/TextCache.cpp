#include "TextCache.h"

#include <algorithm>

#include "TextureCache.h"
#include "engine/media/FontLibrary.h"

namespace engine::render {

TextBlock TextCache::get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align) {
    if (text.empty() || pixelSize < 1)
        return {};
    key_.assign(text);
    key_ += '\x1f';
    key_ += std::to_string(pixelSize);
    key_ += ',';
    key_ += std::to_string(std::max(0, wrapWidth));
    key_ += ',';
    key_ += static_cast<char>('0' + static_cast<int>(align));
    if (auto it = entries_.find(key_); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.block;
    }

    const Font& font = fonts_->font(pixelSize);
    const int width = std::max(0, wrapWidth);
    const auto lines = font.wrap(text, width);
    const Picture picture = font.render(text, width, align, Color{255, 255, 255, 255});
    Entry e;
    e.texture = TextureCache::upload(renderer_, picture);
    e.block.texture = e.texture.get();
    e.block.width = picture.width();
    e.block.height = picture.height();
    e.block.lineHeight = font.lineHeight();
    e.block.lines = static_cast<int>(lines.size());
    if (!lines.empty()) {
        const int last = font.lineWidth(lines.back());
        const int w = picture.width();
        e.block.lastLineEnd = align == TextAlign::Left     ? last
                              : align == TextAlign::Center ? (w + last) / 2
                                                           : w;
    }
    e.lastUsed = frame_;
    ++uploads_;
    return entries_.emplace(key_, std::move(e)).first->second.block;
}

int TextCache::fittingSize(std::string_view text, int pixelSize, int minSize, int wrapWidth,
                           float boxWidth, float boxHeight) {
    minSize = std::max(1, minSize);
    if (text.empty() || pixelSize <= minSize)
        return pixelSize;
    key_.assign(text);
    key_ += '\x1f';
    for (const float v : {static_cast<float>(pixelSize), static_cast<float>(minSize),
                          static_cast<float>(wrapWidth), boxWidth, boxHeight}) {
        key_ += std::to_string(v);
        key_ += ',';
    }
    if (auto it = fits_.find(key_); it != fits_.end()) {
        it->second.lastUsed = frame_;
        return it->second.size;
    }
    // Half a pixel of slack, as boxes are laid out in fractions of a pixel.
    const float w = boxWidth + 0.5f;
    int size = pixelSize;
    for (; size > minSize; --size) {
        const Font& font = fonts_->font(size);
        if (font.widestWord(text) > w)
            continue;
        // Every line shows: as drawn, a line shows when half of it fits.
        const int width = std::max(0, wrapWidth);
        const float lh = static_cast<float>(font.lineHeight());
        if (static_cast<float>(font.preferredHeight(text, width)) > boxHeight + lh * 0.5f)
            continue;
        if (width == 0 && static_cast<float>(font.preferredWidth(text)) > w)
            continue;
        break;
    }
    fits_[key_] = {size, frame_};
    return size;
}

void TextCache::setFonts(FontLibrary& fonts) {
    if (&fonts == fonts_)
        return;
    fonts_ = &fonts;
    entries_.clear();
    fits_.clear();
}

int TextCache::lineHeight(int pixelSize) {
    return pixelSize < 1 ? 0 : fonts_->font(pixelSize).lineHeight();
}

void TextCache::evict(std::uint64_t unusedFrames) {
    if (frame_ < unusedFrames)
        return;
    const std::uint64_t before = frame_ - unusedFrames;
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastUsed < before; });
    std::erase_if(fits_, [&](const auto& kv) { return kv.second.lastUsed < before; });
}

}  // namespace engine::render
