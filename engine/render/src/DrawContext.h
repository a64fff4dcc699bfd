#pragma once

#include <SDL.h>

#include <cmath>

#include "TextCache.h"
#include "TextureCache.h"
#include "engine/media/Color.h"
#include "engine/render/RenderStats.h"
#include "engine/ui/Rect.h"

namespace engine {
class Engine;
class Resources;
}  // namespace engine

namespace engine::render {

// What the painters of one frame share. Screen rectangles have their origin at the bottom-left
// (y up), as the engine's input and UI do; SDL's have it at the top-left.
struct DrawContext {
    SDL_Renderer* sdl;
    Engine& engine;
    int width;
    int height;
    TextureCache& textures;
    TextCache& texts;
    const Resources* resources;
    RenderStats& stats;
    // Scaling is slow in software: pictures are then drawn from copies made at their size.
    bool prescale = false;

    SDL_FRect toSdl(const ui::Rect& r) const {
        return {r.min.x, static_cast<float>(height) - r.min.y - r.size.y, r.size.x, r.size.y};
    }
    // Whole pixels, edges rounded, so that neighbouring rectangles neither overlap nor gap.
    SDL_Rect toSdlPixels(const ui::Rect& r) const {
        const int x0 = static_cast<int>(std::lround(r.min.x));
        const int x1 = static_cast<int>(std::lround(r.min.x + r.size.x));
        const int y0 = height - static_cast<int>(std::lround(r.min.y + r.size.y));
        const int y1 = height - static_cast<int>(std::lround(r.min.y));
        return {x0, y0, x1 - x0, y1 - y0};
    }
    void fill(const ui::Rect& r, Color c) const {
        if (c.a == 0)
            return;
        SDL_SetRenderDrawBlendMode(sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        const SDL_Rect px = toSdlPixels(r);
        SDL_RenderFillRect(sdl, &px);
    }
    void copy(const TextureView& t, const SDL_Rect* source, const SDL_FRect& dest,
              Color tint) const {
        SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t.texture, tint.a);
        SDL_RenderCopyF(sdl, t.texture, source, &dest);
    }
};

}  // namespace engine::render
