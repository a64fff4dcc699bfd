#include "engine/platform/HeadlessFrontEnd.h"

#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

HeadlessFrontEnd::HeadlessFrontEnd(Engine& engine, Vec2 screenSize, Renderer::Options options)
    : engine_(engine) {
    engine_.input().setScreenSize(screenSize);
    renderer_ = Renderer::offscreen(engine_, options);
    capture_ = std::make_shared<ScreenCapture>(renderer_);
    engine_.addSystem(renderer_);
    engine_.provide(capture_);
    // Copying works without a desktop too, within the run.
    if (!engine_.findService<Clipboard>())
        engine_.provide<Clipboard>(std::make_shared<MemoryClipboard>());
}

HeadlessFrontEnd::~HeadlessFrontEnd() {
    // The engine keeps the renderer as a system; it draws nothing once let go.
    renderer_->release();
}

void HeadlessFrontEnd::step() {
    engine_.step();
}

void HeadlessFrontEnd::run(std::uint64_t frames) {
    engine_.run(frames);
}

Picture HeadlessFrontEnd::capture() {
    return capture_->capture();
}

void HeadlessFrontEnd::savePng(const std::string& path) {
    capture_->savePng(path);
}

void HeadlessFrontEnd::resize(Vec2 screenSize) {
    engine_.input().setScreenSize(screenSize);
}

}  // namespace engine
