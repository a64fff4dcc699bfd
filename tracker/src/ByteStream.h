#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace tracker {

// A read past the end of the data, or a value that cannot be right.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Little-endian reader that never reads outside its buffer.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return size_ - position_; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)[0]); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::uint64_t u64() { return little(8); }
    float f32() {
        const std::uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double f64() {
        const std::uint64_t bits = u64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    const std::uint8_t* bytes(std::size_t count) { return take(count); }
    // Fails unless `count` items of `itemBytes` each are still in the buffer.
    void require(std::uint64_t count, std::uint64_t itemBytes, const char* what) const {
        if (itemBytes != 0 && count > remaining() / itemBytes) {
            throw FormatError(std::string(what) + " overrun the file");
        }
    }

  private:
    const std::uint8_t* take(std::size_t count) {
        if (count > remaining()) {
            throw FormatError("unexpected end of file at byte " + std::to_string(position_));
        }
        const std::uint8_t* p = data_ + position_;
        position_ += count;
        return p;
    }
    std::uint64_t little(int count) {
        const std::uint8_t* p = take(static_cast<std::size_t>(count));
        std::uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i) {
            value = (value << 8) | p[i];
        }
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

class ByteWriter {
  public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void u64(std::uint64_t v) { little(v, 8); }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void bytes(const std::uint8_t* data, std::size_t count) {
        bytes_.insert(bytes_.end(), data, data + count);
    }
    std::vector<std::uint8_t>& buffer() { return bytes_; }

  private:
    void little(std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace tracker
