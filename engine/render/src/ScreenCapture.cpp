#include "engine/render/ScreenCapture.h"

#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/ReplaceFile.h"
#include "engine/media/PictureCodec.h"
#include "engine/render/Renderer.h"

namespace engine {

ScreenCapture::ScreenCapture(std::shared_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {
    if (!renderer_)
        throw std::invalid_argument("a screen capture needs a renderer");
}

Picture ScreenCapture::capture() const {
    return renderer_->readFrame();
}

void ScreenCapture::savePng(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = encodePng(capture());
    try {
        replaceFile(path, bytes);
    } catch (const std::system_error& e) {
        throw std::runtime_error(std::string("screenshot: ") + e.what());
    }
}

}  // namespace engine
