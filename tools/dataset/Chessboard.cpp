#include "Chessboard.h"

#include <algorithm>

namespace tracker {

Image drawChessboard(int columns, int rows, int squarePixels) {
    const int width = (columns + 3) * squarePixels;
    const int height = (rows + 3) * squarePixels;
    Image board(width, height, PixelFormat::Rgb8);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = board.row(y);
        const int sy = y / squarePixels - 1;
        for (int x = 0; x < width; ++x) {
            const int sx = x / squarePixels - 1;
            const bool inside = sx >= 0 && sy >= 0 && sx <= columns && sy <= rows;
            const std::uint8_t v = inside && (sx + sy) % 2 == 0 ? 0 : 255;
            std::fill(row + 3 * x, row + 3 * x + 3, v);
        }
    }
    return board;
}

}  // namespace tracker
