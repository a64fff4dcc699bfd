#include "engine/media/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "MemoryWriter.h"
#include "SdlRuntime.h"
#include "engine/Log.h"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::atomic<int> g_maxSide{8192};

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

enum class Format { Png, Jpeg };

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

Format formatOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return Format::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return Format::Jpeg;
    throw PictureError("neither PNG nor JPEG");
}

// The size in the header chunk, which must come first.
Size pngSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw PictureError("a PNG without its header");
    return {bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
}

// The size in the first start-of-frame segment, found by walking the segments before it.
Size jpegSize(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xff)
            throw PictureError("a damaged JPEG segment");
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xda || marker == 0xd9)
            break;
        const std::size_t length = bigEndian(bytes, at + 2, 2);
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 7 || at + 9 > bytes.size())
                throw PictureError("a JPEG frame header cut short");
            return {bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2)};
        }
        if (length < 2)
            throw PictureError("a damaged JPEG segment");
        at += 2 + length;
    }
    throw PictureError("a JPEG without a frame header");
}

void checkSize(Size size) {
    if (size.width == 0 || size.height == 0)
        throw PictureError("the picture is empty (" + std::to_string(size.width) + "x" +
                           std::to_string(size.height) + ")");
    const auto limit = static_cast<std::uint32_t>(maxPictureSide());
    if (size.width > limit || size.height > limit)
        throw PictureError("it is " + std::to_string(size.width) + "x" +
                           std::to_string(size.height) + ", above the limit of " +
                           std::to_string(limit) + "x" + std::to_string(limit));
}

Picture toPicture(SDL_Surface* decoded) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba)
        throw std::runtime_error(std::string("picture: cannot convert to RGBA: ") + SDL_GetError());
    Picture picture(rgba->w, rgba->h);
    if (SDL_MUSTLOCK(rgba.get()))
        SDL_LockSurface(rgba.get());
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture.pixels().data() + y * picture.stride(), src + y * rgba->pitch,
                    picture.stride());
    if (SDL_MUSTLOCK(rgba.get()))
        SDL_UnlockSurface(rgba.get());
    return picture;
}

// A surface that borrows the picture's pixels; the encoders only read them.
SurfacePtr borrowSurface(const Picture& picture) {
    if (picture.empty())
        throw std::runtime_error("picture: cannot encode an empty picture");
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.pixels().data()), picture.width(), picture.height(), 32,
        static_cast<int>(picture.stride()), SDL_PIXELFORMAT_RGBA32));
    if (!surface)
        throw std::runtime_error(std::string("picture: cannot wrap pixels: ") + SDL_GetError());
    return surface;
}

}  // namespace

int maxPictureSide() {
    return g_maxSide.load(std::memory_order_relaxed);
}

void setMaxPictureSide(int pixels) {
    if (pixels < 1)
        throw std::invalid_argument("the largest picture side must be at least 1 pixel, not " +
                                    std::to_string(pixels));
    g_maxSide.store(pixels, std::memory_order_relaxed);
}

Picture decodePictureBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        throw PictureError("no data");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw PictureError("too many bytes");
    const Format format = formatOf(bytes);
    checkSize(format == Format::Png ? pngSize(bytes) : jpegSize(bytes));
    detail::SdlUse image(detail::SdlPart::Image);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source)
        throw PictureError(SDL_GetError());
    // The format's own loader: the library's sniffing would try every format it knows.
    SurfacePtr decoded(format == Format::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source));
    SDL_RWclose(source);
    if (!decoded)
        throw PictureError(IMG_GetError());
    if (decoded->w <= 0 || decoded->h <= 0)
        throw PictureError("the picture is empty");
    return toPicture(decoded.get());
}

std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes) {
    try {
        return decodePictureBytes(bytes);
    } catch (const PictureError& e) {
        Log::error(std::string("picture: does not decode: ") + e.what());
        return std::nullopt;
    }
}

std::optional<Picture> loadPictureFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return decodePicture(bytes);
}

std::vector<std::uint8_t> encodePng(const Picture& picture) {
    detail::SdlUse image(detail::SdlPart::Image);
    SurfacePtr surface = borrowSurface(picture);
    std::vector<std::uint8_t> out;
    SDL_RWops* sink = detail::openMemoryWriter(out);
    if (!sink || IMG_SavePNG_RW(surface.get(), sink, 1) != 0)
        throw std::runtime_error(std::string("picture: PNG encoding failed: ") + IMG_GetError());
    return out;
}

void savePng(const Picture& picture, const std::string& path) {
    const std::vector<std::uint8_t> bytes = encodePng(picture);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("picture: cannot write " + path);
}

std::vector<std::uint8_t> encodeJpeg(const Picture& picture, int quality) {
    if (quality < 0 || quality > 100)
        throw std::invalid_argument("picture: JPEG quality must be 0..100, not " +
                                    std::to_string(quality));
    detail::SdlUse image(detail::SdlPart::Image);
    SurfacePtr surface = borrowSurface(picture);
    std::vector<std::uint8_t> out;
    SDL_RWops* sink = detail::openMemoryWriter(out);
    if (!sink || IMG_SaveJPG_RW(surface.get(), sink, 1, quality) != 0)
        throw std::runtime_error(std::string("picture: JPEG encoding failed: ") + IMG_GetError());
    return out;
}

}  // namespace engine
