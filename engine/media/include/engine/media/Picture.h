#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/media/Color.h"

namespace engine {

// A picture in memory: rows from top to bottom, four bytes a pixel in the order R, G, B, A,
// straight alpha, no padding between rows.
class Picture {
  public:
    Picture() = default;
    // A fully transparent picture of the given size.
    Picture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }

    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    Color at(int x, int y) const;
    void set(int x, int y, Color c);

    friend bool operator==(const Picture&, const Picture&) = default;

  private:
    std::size_t offset(int x, int y) const;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
