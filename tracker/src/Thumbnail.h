#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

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

// Lines the thumbnail up with the frame around `pictureToFrame` (a homography fit from a few
// matches lands a few pixels off, most of all on a steep or curved target) by maximising
// their correlation, moving no corner further than `maxShift` of the outline's size. Returns
// the refined homography and its correlation, or nothing when the alignment does not settle.
struct AlignedThumbnail {
    cv::Matx33d pictureToFrame;
    double correlation;
};
std::optional<AlignedThumbnail> alignThumbnail(const std::vector<cv::Mat>& pyramid,
                                               const cv::Matx33d& pictureToFrame, int pictureWidth,
                                               int pictureHeight, const Image& thumbnail,
                                               double maxShift);

}  // namespace tracker
