#include "engine/render/ScreenCapture.h"

#include <stdexcept>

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
    engine::savePng(capture(), path);
}

}  // namespace engine
