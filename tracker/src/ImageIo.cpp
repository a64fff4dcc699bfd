#include "tracker/ImageIo.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "CvBridge.h"
#include "tracker/Log.h"

namespace tracker {

namespace {

cv::Mat toBgr(const Image& image) {
    const cv::Mat mat = wrapView(image.view());
    cv::Mat bgr;
    switch (image.format()) {
        case PixelFormat::Gray8:
            bgr = mat;
            break;
        case PixelFormat::Rgb8:
            cv::cvtColor(mat, bgr, cv::COLOR_RGB2BGR);
            break;
        case PixelFormat::Rgba8:
            cv::cvtColor(mat, bgr, cv::COLOR_RGBA2BGRA);
            break;
    }
    return bgr;
}

}  // namespace

std::optional<Image> loadImage(const std::filesystem::path& path, PixelFormat format) {
    cv::Mat bgr;
    try {
        bgr = cv::imread(path.string(),
                         format == PixelFormat::Gray8 ? cv::IMREAD_GRAYSCALE : cv::IMREAD_COLOR);
    } catch (const cv::Exception& e) {
        log(LogLevel::Error, "cannot read picture " + path.string() + ": " + e.what());
        return std::nullopt;
    }
    if (bgr.empty()) {
        log(LogLevel::Error, "cannot read picture " + path.string());
        return std::nullopt;
    }
    cv::Mat converted;
    switch (format) {
        case PixelFormat::Gray8:
            converted = bgr;
            break;
        case PixelFormat::Rgb8:
            cv::cvtColor(bgr, converted, cv::COLOR_BGR2RGB);
            break;
        case PixelFormat::Rgba8:
            cv::cvtColor(bgr, converted, cv::COLOR_BGR2RGBA);
            break;
    }
    return imageFromMat(converted);
}

bool saveImage(const std::filesystem::path& path, const Image& image, int jpegQuality) {
    if (image.empty()) {
        log(LogLevel::Error, "cannot write an empty picture to " + path.string());
        return false;
    }
    const cv::Mat bgr = toBgr(image);
    try {
        if (cv::imwrite(path.string(), bgr, {cv::IMWRITE_JPEG_QUALITY, jpegQuality})) {
            return true;
        }
    } catch (const cv::Exception& e) {
        log(LogLevel::Error, "cannot write picture " + path.string() + ": " + e.what());
        return false;
    }
    log(LogLevel::Error, "cannot write picture " + path.string());
    return false;
}

std::vector<std::uint8_t> encodeImage(const Image& image, const std::string& extension,
                                      int jpegQuality) {
    std::vector<std::uint8_t> bytes;
    if (image.empty()) {
        return bytes;
    }
    try {
        if (!cv::imencode(extension, toBgr(image), bytes,
                          {cv::IMWRITE_JPEG_QUALITY, jpegQuality})) {
            bytes.clear();
        }
    } catch (const cv::Exception&) {
        bytes.clear();
    }
    return bytes;
}

Image convertImage(const ImageView& source, PixelFormat format) {
    if (source.empty()) {
        return {};
    }
    if (source.format == format) {
        return Image::copyOf(source);
    }
    const cv::Mat mat = wrapView(source);
    cv::Mat out;
    static constexpr int kCodes[3][3] = {
        {-1, cv::COLOR_GRAY2RGB, cv::COLOR_GRAY2RGBA},
        {cv::COLOR_RGB2GRAY, -1, cv::COLOR_RGB2RGBA},
        {cv::COLOR_RGBA2GRAY, cv::COLOR_RGBA2RGB, -1},
    };
    cv::cvtColor(mat, out, kCodes[static_cast<int>(source.format)][static_cast<int>(format)]);
    return imageFromMat(out);
}

Image resizeImage(const ImageView& source, int width, int height) {
    if (source.empty() || width <= 0 || height <= 0) {
        return {};
    }
    const cv::Mat mat = wrapView(source);
    cv::Mat out;
    const bool shrinking = width < source.width || height < source.height;
    cv::resize(mat, out, cv::Size(width, height), 0, 0,
               shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    return imageFromMat(out);
}

}  // namespace tracker
