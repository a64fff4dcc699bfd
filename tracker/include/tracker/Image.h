#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tracker {

enum class PixelFormat { Gray8, Rgb8, Rgba8 };

int channelCount(PixelFormat format);

// Pixels owned by someone else, e.g. a camera buffer; rows are `stride` bytes apart.
struct ImageView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    PixelFormat format = PixelFormat::Gray8;

    bool empty() const { return data == nullptr || width <= 0 || height <= 0; }
};

// An owned picture with packed rows.
class Image {
  public:
    Image() = default;
    // Zero-filled.
    Image(int width, int height, PixelFormat format);

    static Image copyOf(const ImageView& view);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    int channels() const { return channelCount(format_); }
    int stride() const { return width_ * channels(); }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint8_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * stride();
    }
    std::size_t byteCount() const { return pixels_.size(); }

    ImageView view() const;

  private:
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Gray8;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace tracker
