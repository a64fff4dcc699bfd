#include "Chessboard.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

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

bool writeChessboardPdf(const std::filesystem::path& path, int columns, int rows,
                        double squareMetres, PaperSize paper, std::string& error) {
    // Printers leave the edge of the sheet blank; the text needs a band below the board.
    constexpr double kMarginMm = 8.0;
    constexpr double kTextMm = 13.0;
    const double square = squareMetres * 1000.0;
    // Squares across and down, the longer way down the portrait page.
    const int across = std::min(columns, rows) + 1;
    const int down = std::max(columns, rows) + 1;
    const double width = across * square;
    const double height = down * square;
    char size[64];
    std::snprintf(size, sizeof size, "%.1f mm", square);
    if (width > paper.widthMm - 2 * kMarginMm ||
        height > paper.heightMm - 2 * kMarginMm - kTextMm) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "a %dx%d board of %s squares (%.0f x %.0f mm) does not fit the paper; give "
                      "a smaller --square",
                      columns, rows, size, width, height);
        error = text;
        return false;
    }
    try {
        PdfPages pdf(path, paper);
        const double left = 0.5 * (paper.widthMm - width);
        const double top = 0.5 * (paper.heightMm - kTextMm - height);
        for (int y = 0; y < down; ++y) {
            for (int x = 0; x < across; ++x) {
                if ((x + y) % 2 != 0) {
                    continue;
                }
                const double x0 = left + x * square, y0 = top + y * square;
                // A hair wider, so that touching squares leave no white seam.
                constexpr double kOverlap = 0.01;
                pdf.polygon({{x0 - kOverlap, y0 - kOverlap},
                             {x0 + square + kOverlap, y0 - kOverlap},
                             {x0 + square + kOverlap, y0 + square + kOverlap},
                             {x0 - kOverlap, y0 + square + kOverlap}},
                            Rgb{});
            }
        }
        const double below = top + height + 6.5;
        char squareMetresText[32];
        std::snprintf(squareMetresText, sizeof squareMetresText, "%g", squareMetres);
        pdf.text({0.5 * paper.widthMm, below},
                 "Calibration board: " + std::to_string(columns) + " x " + std::to_string(rows) +
                     " inner corners, squares " + size + ". Print at 100% (no fitting).",
                 3.5, TextAlign::Centre);
        pdf.text({0.5 * paper.widthMm, below + 5.0},
                 "globelens-dataset calibrate --board " + std::to_string(columns) + "x" +
                     std::to_string(rows) + " --square " + squareMetresText +
                     " (measure a square; give what you measure)",
                 3.0, TextAlign::Centre, Rgb{0.3, 0.3, 0.3});
        pdf.finish();
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace tracker
