#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tracker/Image.h"

namespace tracker {

// PNG, JPEG and the other formats OpenCV reads. Nullopt with a log line when unreadable.
std::optional<Image> loadImage(const std::filesystem::path& path,
                               PixelFormat format = PixelFormat::Rgb8);

// The format follows the extension; false with a log line on failure.
bool saveImage(const std::filesystem::path& path, const Image& image, int jpegQuality = 92);

// Encoded file contents; `extension` picks the format (".jpg", ".png"). Empty on failure.
std::vector<std::uint8_t> encodeImage(const Image& image, const std::string& extension,
                                      int jpegQuality = 92);

Image convertImage(const ImageView& source, PixelFormat format);

// Resized with area averaging when shrinking.
Image resizeImage(const ImageView& source, int width, int height);

}  // namespace tracker
