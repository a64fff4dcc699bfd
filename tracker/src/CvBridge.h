#pragma once

#include <opencv2/core.hpp>

#include "tracker/Image.h"

namespace tracker {

// A Mat over the view's pixels (no copy). Channel order stays RGB.
cv::Mat wrapView(const ImageView& view);

// Grey version of any view; wraps instead of copying when the view already is grey.
cv::Mat greyOf(const ImageView& view);

// Copies a Gray8, RGB8 or RGBA8 Mat (RGB channel order) into an Image.
Image imageFromMat(const cv::Mat& mat);

}  // namespace tracker
