#pragma once

#include <SDL.h>

#include <array>

namespace engine::render {

// A picture cut into nine pieces by a border: the corners keep their shape (the border drawn
// `drawn` pixels wide), the edges stretch along and the middle both ways. A border wider than
// half the picture or than half the rectangle drawn into is narrowed to fit.
struct ImageSlices {
    float border = 0;  // in picture pixels
    float drawn = 0;   // on the screen

    struct Piece {
        SDL_Rect source;
        SDL_FRect dest;
    };
    std::array<Piece, 9> pieces(int width, int height, const SDL_FRect& dest) const;
};

}  // namespace engine::render
