#include "engine/media/Font.h"

#include <algorithm>
#include <stdexcept>

#include "FontImpl.h"
#include "engine/media/TextWrap.h"

namespace engine {

Font::Font(std::unique_ptr<Impl> impl, int pixelSize)
    : impl_(std::move(impl)), pixelSize_(pixelSize) {}

Font::~Font() = default;

int Font::lineHeight() const {
    return TTF_FontLineSkip(impl_->font);
}

int Font::ascent() const {
    return TTF_FontAscent(impl_->font);
}

int Font::descent() const {
    return TTF_FontDescent(impl_->font);
}

int Font::lineWidth(std::string_view text) const {
    if (text.empty())
        return 0;
    const std::string line(text);
    int width = 0;
    if (TTF_SizeUTF8(impl_->font, line.c_str(), &width, nullptr) != 0)
        throw std::runtime_error(std::string("text: cannot measure: ") + TTF_GetError());
    return width;
}

std::vector<std::string> Font::wrap(std::string_view text, int width) const {
    return wrapText(text, width, [this](std::string_view line) { return lineWidth(line); });
}

int Font::preferredHeight(std::string_view text, int width) const {
    return static_cast<int>(wrap(text, width).size()) * lineHeight();
}

int Font::preferredWidth(std::string_view text) const {
    int widest = 0;
    for (const std::string& line : wrap(text, 0))
        widest = std::max(widest, lineWidth(line));
    return widest;
}

Picture Font::render(std::string_view text, int width, TextAlign align, Color color) const {
    const std::vector<std::string> lines = wrap(text, width);
    const int pictureWidth = width > 0 ? width : preferredWidth(text);
    Picture picture(pictureWidth, static_cast<int>(lines.size()) * lineHeight());
    if (picture.empty())
        return picture;

    for (std::size_t row = 0; row < lines.size(); ++row) {
        if (lines[row].empty())
            continue;
        // Rendered white; only the coverage in alpha is used, the colour is ours.
        SDL_Surface* ink =
            TTF_RenderUTF8_Blended(impl_->font, lines[row].c_str(), SDL_Color{255, 255, 255, 255});
        if (!ink)
            throw std::runtime_error(std::string("text: cannot render: ") + TTF_GetError());
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(ink, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(ink);
        if (!argb)
            throw std::runtime_error(std::string("text: cannot convert: ") + SDL_GetError());

        int left = 0;
        if (align == TextAlign::Center)
            left = (pictureWidth - argb->w) / 2;
        else if (align == TextAlign::Right)
            left = pictureWidth - argb->w;
        const int top = static_cast<int>(row) * lineHeight();

        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            const int py = top + y;
            if (py < 0 || py >= picture.height())
                continue;
            const auto* src = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                const int px = left + x;
                if (px < 0 || px >= picture.width())
                    continue;
                const unsigned coverage = src[x] >> 24;
                if (coverage == 0)
                    continue;
                const unsigned a = coverage * color.a / 255;
                const Color under = picture.at(px, py);
                // Lines never differ in colour, so only the alpha needs blending.
                const unsigned blended = a + under.a * (255 - a) / 255;
                picture.set(px, py,
                            {color.r, color.g, color.b, static_cast<std::uint8_t>(blended)});
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }
    return picture;
}

}  // namespace engine
