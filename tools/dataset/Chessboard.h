#pragma once

#include <filesystem>
#include <string>

#include "PdfPages.h"
#include "tracker/Image.h"

namespace tracker {

// A calibration chessboard with `columns` x `rows` inner corners, that is one square more
// each way, in a white border one square wide (the corner finder needs it); `squarePixels`
// a square. RGB.
Image drawChessboard(int columns, int rows, int squarePixels);

// The board on one page to print, true to scale, its long side down the page, with its corner
// counts and square size printed below it. False with `error` set when it does not fit the
// paper or the file cannot be written.
bool writeChessboardPdf(const std::filesystem::path& path, int columns, int rows,
                        double squareMetres, PaperSize paper, std::string& error);

}  // namespace tracker
