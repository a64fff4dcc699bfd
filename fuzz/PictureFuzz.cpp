// Picture decoding: any bytes decode into a picture within the size limit or throw
// PictureError, without allocating for sizes beyond it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/media/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool limited = [] {
        // Small enough that a decoded picture never nears the fuzzer's memory limit.
        engine::setMaxPictureSide(2048);
        return true;
    }();
    (void)limited;
    try {
        const engine::Picture picture = engine::decodePictureBytes(std::span(data, size));
        if (picture.empty() || picture.width() > 2048 || picture.height() > 2048 ||
            picture.pixels().size() !=
                picture.stride() * static_cast<std::size_t>(picture.height()))
            std::abort();
    } catch (const engine::PictureError&) {
    }
    return 0;
}
