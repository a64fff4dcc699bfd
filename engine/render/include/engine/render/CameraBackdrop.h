#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/media/Picture.h"

namespace engine {

// One camera picture as a camera delivers it: packed rows, top row first, 1 (grey), 3 (RGB) or
// 4 (RGBA) bytes a pixel. `owner` keeps the pixels alive while they are drawn.
struct BackdropFrame {
    int width = 0;
    int height = 0;
    int channels = 4;
    const std::uint8_t* pixels = nullptr;
    // Changes with every new picture; the renderer uploads a picture once.
    std::uint64_t index = 0;
    std::shared_ptr<const void> owner;

    bool empty() const { return !pixels || width <= 0 || height <= 0; }
};

// The picture drawn behind the 3D view, full screen, while this component is enabled on an
// active node and has a picture: the latest picture of an AR camera. It sits on the AR camera's
// node, and either the camera hands it each new picture (setPicture) or it asks the camera for
// the newest one every frame (setSource); a source that has none (the camera is off) shows the
// plain backdrop. Subclasses that override onEnable or onDisable must call these.
class CameraBackdrop : public Component {
  public:
    using Source = std::function<BackdropFrame()>;

    void setPicture(std::shared_ptr<const Picture> picture);
    void setSource(Source source) { source_ = std::move(source); }

    // What to draw now; empty for the plain backdrop.
    BackdropFrame frame() const;

    // The one a renderer shows: the most recently enabled one that is live, or null.
    static CameraBackdrop* current();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    std::shared_ptr<const Picture> picture_;
    std::uint64_t version_ = 0;
    Source source_;
};

}  // namespace engine
