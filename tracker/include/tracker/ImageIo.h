#pragma once

#include <filesystem>
#include <optional>

#include "tracker/Image.h"

namespace tracker {

// PNG, JPEG and the other formats OpenCV reads. Nullopt with a log line when unreadable.
std::optional<Image> loadImage(const std::filesystem::path& path,
                               PixelFormat format = PixelFormat::Rgb8);

// The format follows the extension; false with a log line on failure.
bool saveImage(const std::filesystem::path& path, const Image& image, int jpegQuality = 92);

Image convertImage(const ImageView& source, PixelFormat format);

// Resized with area averaging when shrinking.
Image resizeImage(const ImageView& source, int width, int height);

}  // namespace tracker
