#include "engine/media/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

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

std::optional<Picture> decodePicture(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::warning("picture: no decodable data");
        return std::nullopt;
    }
    detail::SdlUse image(detail::SdlPart::Image);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr decoded(source ? IMG_Load_RW(source, 0) : nullptr);
    if (source)
        SDL_RWclose(source);
    if (!decoded) {
        Log::warning(std::string("picture: does not decode: ") + IMG_GetError());
        return std::nullopt;
    }
    return toPicture(decoded.get());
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
