#pragma once

#include <memory>
#include <string>

#include "engine/media/Picture.h"

namespace engine {

class Renderer;

// Screenshots of what the renderer last drew; an engine service
// (engine.service<ScreenCapture>()), provided by the front end. Everything drawn, UI included,
// at the screen's pixel size. A routine that waits for the end of the frame and then captures
// gets the frame drawn before it, since drawing comes last in a frame.
class ScreenCapture {
  public:
    explicit ScreenCapture(std::shared_ptr<Renderer> renderer);

    Picture capture() const;
    // Writes the capture as a PNG file, replacing one that is there so that the name holds the
    // old picture or the whole new one, never a part; failures throw std::runtime_error.
    void savePng(const std::string& path) const;

  private:
    std::shared_ptr<Renderer> renderer_;
};

}  // namespace engine
