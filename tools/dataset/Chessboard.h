#pragma once

#include "tracker/Image.h"

namespace tracker {

// A calibration chessboard with `columns` x `rows` inner corners, that is one square more
// each way, in a white border one square wide (the corner finder needs it); `squarePixels`
// a square. RGB.
Image drawChessboard(int columns, int rows, int squarePixels);

}  // namespace tracker
