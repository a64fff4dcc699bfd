#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/media/Picture.h"

namespace engine {

// Decodes an encoded picture (PNG, JPEG and the other formats SDL_image reads) into RGBA.
// Bytes that do not decode give nothing and a warning.
std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes);
// As decodePicture, from a file; a missing file gives nothing without a log line.
std::optional<Picture> loadPictureFile(const std::string& path);

// Encodes as PNG with its alpha channel. Failures throw std::runtime_error.
std::vector<std::uint8_t> encodePng(const Picture& picture);
void savePng(const Picture& picture, const std::string& path);

// Encodes as JPEG (alpha dropped), quality 0..100. Failures throw std::runtime_error.
std::vector<std::uint8_t> encodeJpeg(const Picture& picture, int quality = 90);

}  // namespace engine
