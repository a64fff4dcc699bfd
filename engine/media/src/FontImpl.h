#pragma once

#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "FaceRuns.h"
#include "engine/media/Font.h"

namespace engine {

// The faces of one font at one size, in order of preference (Latin first, CJK last), on one
// baseline: a line's ascent and descent are the largest of its faces'.
struct Font::Impl {
    explicit Impl(std::vector<TTF_Font*> opened) : faces(std::move(opened)) {
        for (TTF_Font* f : faces) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::min(descent, TTF_FontDescent(f));
            lineHeight = std::max(lineHeight, TTF_FontLineSkip(f));
        }
        lineHeight = std::max(lineHeight, ascent - descent);
    }
    ~Impl() {
        for (TTF_Font* f : faces)
            TTF_CloseFont(f);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::vector<detail::FaceRun> runs(std::string_view line) const {
        return detail::faceRuns(line, static_cast<int>(faces.size()), [this](int f, char32_t c) {
            return TTF_GlyphIsProvided32(faces[static_cast<std::size_t>(f)], c) != 0;
        });
    }

    std::vector<TTF_Font*> faces;
    int ascent = 0;
    int descent = 0;
    int lineHeight = 0;
};

}  // namespace engine
