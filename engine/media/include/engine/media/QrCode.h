#pragma once

#include <string_view>

#include "engine/media/Picture.h"

namespace engine {

// The QR code of a text (a link, for a phone's camera), black modules on white with the
// standard quiet zone of four modules, `modulePixels` pixels a module. Throws
// std::invalid_argument for a text too long for a QR code.
Picture qrCodePicture(std::string_view text, int modulePixels = 6);

}  // namespace engine
