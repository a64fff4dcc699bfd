#pragma once

#include <SDL_ttf.h>

#include "engine/media/Font.h"

namespace engine {

struct Font::Impl {
    explicit Impl(TTF_Font* f) : font(f) {}
    ~Impl() { TTF_CloseFont(font); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    TTF_Font* font;
};

}  // namespace engine
