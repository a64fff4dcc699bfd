#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/media/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {

class Engine;
class ScreenCapture;

// Runs the engine without a display: frames are drawn off-screen by SDL's software renderer at
// a fixed screen size, so screenshots work in CI. Keeps the engine's clock (the virtual one,
// for deterministic runs). Adds the renderer to the engine and provides the ScreenCapture
// service; the front end must live as long as the engine runs frames.
class HeadlessFrontEnd {
  public:
    explicit HeadlessFrontEnd(Engine& engine, Vec2 screenSize = {1280, 720},
                              Renderer::Options options = {});
    ~HeadlessFrontEnd();
    HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
    HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

    // One frame, drawn at its end.
    void step();
    // Up to `frames` frames, fewer when the engine is asked to quit.
    void run(std::uint64_t frames);

    // The frame drawn last (one is drawn first if there is none).
    Picture capture();
    void savePng(const std::string& path);

    // A new screen size, from the next frame on.
    void resize(Vec2 screenSize);

    Renderer& renderer() { return *renderer_; }
    Engine& engine() { return engine_; }

  private:
    Engine& engine_;
    std::shared_ptr<Renderer> renderer_;
    std::shared_ptr<ScreenCapture> capture_;
};

}  // namespace engine
