#pragma once

#include <cstdint>
#include <vector>

namespace tracker {

enum class PictureFormat { Gray8, Rgb8, Rgba8 };

// One picture of the camera for display behind the 3D content. Rows are packed, top row
// first, as cameras deliver them.
struct CameraPicture {
    int width = 0;
    int height = 0;
    PictureFormat format = PictureFormat::Rgb8;
    std::vector<std::uint8_t> pixels;
    // Counts the camera's frames; a front end re-uploads only when it changes.
    std::uint64_t frameIndex = 0;

    int channels() const {
        return format == PictureFormat::Gray8 ? 1 : format == PictureFormat::Rgb8 ? 3 : 4;
    }
    int stride() const { return width * channels(); }
};

}  // namespace tracker
