#pragma once

#include <opencv2/core.hpp>

#include "tracker/Image.h"

namespace tracker {

// Blur applied to thumbnails and to the frame patches compared with them, so that focus,
// noise and resampling matter less than the picture's content.
inline constexpr double kThumbnailBlurSigma = 1.0;

Image makeThumbnail(const cv::Mat& grey, int width);

// Normalised cross-correlation of the frame, seen through `pictureToFrame`, with the target's
// thumbnail. `pyramid` holds the frame at halving sizes (level 0 = full size). Returns -1
// when too little of the target is inside the frame to judge.
double thumbnailCorrelation(const std::vector<cv::Mat>& pyramid, const cv::Matx33d& pictureToFrame,
                            int pictureWidth, int pictureHeight, const Image& thumbnail);

}  // namespace tracker
