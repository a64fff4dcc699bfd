#include "engine/media/Font.h"

#include <algorithm>
#include <stdexcept>

#include "FontImpl.h"
#include "engine/media/TextWrap.h"

namespace engine {

Font::Font(std::unique_ptr<Impl> impl, int pixelSize)
    : impl_(std::move(impl)), pixelSize_(pixelSize) {}

Font::~Font() = default;

namespace {

int runWidth(TTF_Font* face, const std::string& run) {
    int width = 0;
    if (TTF_SizeUTF8(face, run.c_str(), &width, nullptr) != 0)
        throw std::runtime_error(std::string("text: cannot measure: ") + TTF_GetError());
    return width;
}

bool onlySpaces(std::string_view run) {
    return run.find_first_not_of(' ') == std::string_view::npos;
}

// Blends one run's ink into the picture with its top-left at (left, top).
void drawRun(Picture& picture, TTF_Font* face, const std::string& run, int left, int top,
             Color color) {
    // Rendered white; only the coverage in alpha is used, the colour is ours.
    SDL_Surface* ink = TTF_RenderUTF8_Blended(face, run.c_str(), SDL_Color{255, 255, 255, 255});
    if (!ink)
        throw std::runtime_error(std::string("text: cannot render: ") + TTF_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(ink, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(ink);
    if (!argb)
        throw std::runtime_error(std::string("text: cannot convert: ") + SDL_GetError());

    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const int py = top + y;
        if (py < 0 || py >= picture.height())
            continue;
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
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
            picture.set(px, py, {color.r, color.g, color.b, static_cast<std::uint8_t>(blended)});
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

}  // namespace

int Font::lineHeight() const {
    return impl_->lineHeight;
}

int Font::ascent() const {
    return impl_->ascent;
}

int Font::descent() const {
    return impl_->descent;
}

int Font::lineWidth(std::string_view text) const {
    int width = 0;
    std::string run;
    for (const detail::FaceRun& r : impl_->runs(text)) {
        run.assign(text.substr(r.begin, r.end - r.begin));
        width += runWidth(impl_->faces[static_cast<std::size_t>(r.face)], run);
    }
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

int Font::widestWord(std::string_view text) const {
    return widestUnbreakable(text, [this](std::string_view piece) { return lineWidth(piece); });
}

Picture Font::render(std::string_view text, int width, TextAlign align, Color color) const {
    const std::vector<std::string> lines = wrap(text, width);
    const int pictureWidth = width > 0 ? width : preferredWidth(text);
    Picture picture(pictureWidth, static_cast<int>(lines.size()) * lineHeight());
    if (picture.empty())
        return picture;

    std::string run;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::string& line = lines[row];
        if (line.empty())
            continue;
        const int inked = lineWidth(line);
        int x = 0;
        if (align == TextAlign::Center)
            x = (pictureWidth - inked) / 2;
        else if (align == TextAlign::Right)
            x = pictureWidth - inked;
        const int top = static_cast<int>(row) * lineHeight();
        for (const detail::FaceRun& r : impl_->runs(line)) {
            TTF_Font* face = impl_->faces[static_cast<std::size_t>(r.face)];
            run.assign(std::string_view(line).substr(r.begin, r.end - r.begin));
            const int advance = runWidth(face, run);
            if (!onlySpaces(run))
                drawRun(picture, face, run, x, top + impl_->ascent - TTF_FontAscent(face), color);
            x += advance;
        }
    }
    return picture;
}

}  // namespace engine
