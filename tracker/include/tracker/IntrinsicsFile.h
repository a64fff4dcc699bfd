#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tracker/Intrinsics.h"

namespace tracker {

// A camera model file, as the calibration writes it:
//   {"width": 640, "height": 480, "fx": 612.3, "fy": 611.8, "cx": 318.2, "cy": 241.0,
//    "distortion": [k1, k2, p1, p2, k3], "rms": 0.21}
// "distortion" may be empty or left out (an undistorted lens) and "rms" (the calibration's
// reprojection error in pixels) is informative. Nullopt with `error` set to one line naming the
// file and the problem.
std::optional<Intrinsics> loadIntrinsics(const std::filesystem::path& path, std::string& error);

// Writes the model and its calibration error; false with `error` set when the file cannot be
// written. The model must know its picture size.
bool saveIntrinsics(const std::filesystem::path& path, const Intrinsics& intrinsics, double rms,
                    std::string& error);

}  // namespace tracker
