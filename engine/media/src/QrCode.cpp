#include "engine/media/QrCode.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
constexpr int kQuietModules = 4;
}

Picture qrCodePicture(std::string_view text, int modulePixels) {
    const std::string data(text);
    // Medium error correction: a screen photographed at an angle still reads.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(data.c_str(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code)
        throw std::invalid_argument("no QR code for a text of " + std::to_string(data.size()) +
                                    " bytes");
    const int unit = std::max(1, modulePixels);
    const int modules = code->width + 2 * kQuietModules;
    Picture picture(modules * unit, modules * unit);
    const Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int mx = x / unit - kQuietModules, my = y / unit - kQuietModules;
            const bool dark = mx >= 0 && my >= 0 && mx < code->width && my < code->width &&
                              (code->data[my * code->width + mx] & 1) != 0;
            picture.set(x, y, dark ? black : white);
        }
    return picture;
}

}  // namespace engine
