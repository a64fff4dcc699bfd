#include "CvBridge.h"

#include <opencv2/imgproc.hpp>
#include <stdexcept>

namespace tracker {

cv::Mat wrapView(const ImageView& view) {
    if (view.empty()) {
        return {};
    }
    const int type = CV_8UC(channelCount(view.format));
    return cv::Mat(view.height, view.width, type, const_cast<std::uint8_t*>(view.data),
                   static_cast<std::size_t>(view.stride));
}

cv::Mat greyOf(const ImageView& view) {
    const cv::Mat mat = wrapView(view);
    if (mat.empty()) {
        return {};
    }
    switch (view.format) {
        case PixelFormat::Gray8:
            return mat;
        case PixelFormat::Rgb8: {
            cv::Mat grey;
            cv::cvtColor(mat, grey, cv::COLOR_RGB2GRAY);
            return grey;
        }
        case PixelFormat::Rgba8: {
            cv::Mat grey;
            cv::cvtColor(mat, grey, cv::COLOR_RGBA2GRAY);
            return grey;
        }
    }
    return {};
}

Image imageFromMat(const cv::Mat& mat) {
    if (mat.empty()) {
        return {};
    }
    if (mat.depth() != CV_8U) {
        throw std::invalid_argument("imageFromMat: 8-bit pictures only");
    }
    PixelFormat format;
    switch (mat.channels()) {
        case 1:
            format = PixelFormat::Gray8;
            break;
        case 3:
            format = PixelFormat::Rgb8;
            break;
        case 4:
            format = PixelFormat::Rgba8;
            break;
        default:
            throw std::invalid_argument("imageFromMat: 1, 3 or 4 channels only");
    }
    Image image(mat.cols, mat.rows, format);
    cv::Mat target(mat.rows, mat.cols, mat.type(), image.data(),
                   static_cast<std::size_t>(image.stride()));
    mat.copyTo(target);
    return image;
}

}  // namespace tracker
