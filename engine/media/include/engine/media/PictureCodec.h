#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/Picture.h"

namespace engine {

// Bytes that are not a picture this codec decodes; the message says why.
class PictureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The largest picture decoded, in pixels a side (8192 unless set). Larger declared sizes are
// refused before anything is allocated for them. Process-wide; set it before decoding starts.
int maxPictureSide();
void setMaxPictureSide(int pixels);

// Decodes a PNG or JPEG picture, told by its signature whatever the name it came under, into
// RGBA. Any other format, a declared size above maxPictureSide(), a picture with no pixels or
// damaged data throw PictureError.
Picture decodePictureBytes(std::span<const std::uint8_t> bytes);
// As decodePictureBytes, but what does not decode gives nothing and the error line
// "picture: does not decode: <why>".
std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes);
// As decodePicture, from a file; a missing file gives nothing without a log line.
std::optional<Picture> loadPictureFile(const std::string& path);

// Encodes as PNG with its alpha channel. Failures throw std::runtime_error.
std::vector<std::uint8_t> encodePng(const Picture& picture);
void savePng(const Picture& picture, const std::string& path);

// Encodes as JPEG (alpha dropped), quality 0..100. Failures throw std::runtime_error.
std::vector<std::uint8_t> encodeJpeg(const Picture& picture, int quality = 90);

}  // namespace engine
