#include "engine/media/Picture.h"

#include <string>

namespace engine {

Picture::Picture(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("picture size must not be negative: " + std::to_string(width) +
                                    "x" + std::to_string(height));
    pixels_.assign(stride() * static_cast<std::size_t>(height), 0);
}

std::size_t Picture::offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) +
                                " outside a " + std::to_string(width_) + "x" +
                                std::to_string(height_) + " picture");
    return static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
}

Color Picture::at(int x, int y) const {
    const std::uint8_t* p = pixels_.data() + offset(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Picture::set(int x, int y, Color c) {
    std::uint8_t* p = pixels_.data() + offset(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace engine
