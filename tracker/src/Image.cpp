#include "tracker/Image.h"

#include <algorithm>
#include <stdexcept>

namespace tracker {

int channelCount(PixelFormat format) {
    switch (format) {
        case PixelFormat::Gray8:
            return 1;
        case PixelFormat::Rgb8:
            return 3;
        case PixelFormat::Rgba8:
            return 4;
    }
    return 1;
}

Image::Image(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("tracker::Image: negative size");
    }
    pixels_.assign(static_cast<std::size_t>(width) * height * channelCount(format), 0);
}

Image Image::copyOf(const ImageView& view) {
    if (view.empty()) {
        return {};
    }
    Image image(view.width, view.height, view.format);
    const std::size_t rowBytes = static_cast<std::size_t>(image.stride());
    for (int y = 0; y < view.height; ++y) {
        const std::uint8_t* source = view.data + static_cast<std::size_t>(y) * view.stride;
        std::copy(source, source + rowBytes, image.row(y));
    }
    return image;
}

ImageView Image::view() const {
    return ImageView{pixels_.empty() ? nullptr : pixels_.data(), width_, height_, stride(),
                     format_};
}

}  // namespace tracker
