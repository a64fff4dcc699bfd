#include "ImageSlices.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

std::array<ImageSlices::Piece, 9> ImageSlices::pieces(int width, int height,
                                                      const SDL_FRect& dest) const {
    const int b = std::clamp(static_cast<int>(std::lround(border)), 0, std::min(width, height) / 2);
    // The drawn border keeps its ratio to the picture's when either has to narrow.
    const float wanted = border > 0 ? drawn * (static_cast<float>(b) / border) : 0;
    // Whole pixels, so that the pieces meet without seams.
    const float d = std::floor(std::max(0.0f, std::min({wanted, dest.w / 2, dest.h / 2})));
    const int sx[4] = {0, b, width - b, width};
    const int sy[4] = {0, b, height - b, height};
    const float dx[4] = {dest.x, dest.x + d, dest.x + dest.w - d, dest.x + dest.w};
    const float dy[4] = {dest.y, dest.y + d, dest.y + dest.h - d, dest.y + dest.h};
    std::array<Piece, 9> out{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[static_cast<std::size_t>(row * 3 + col)] = {
                {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}};
    return out;
}

}  // namespace engine::render
