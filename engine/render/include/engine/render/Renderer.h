#pragma once

#include <memory>

#include "engine/System.h"
#include "engine/math/Vector.h"
#include "engine/media/Color.h"
#include "engine/media/Picture.h"
#include "engine/render/RenderStats.h"

struct SDL_Window;

namespace engine {

class Engine;
class MeshRenderer;

// Draws the engine's scenes once per frame, at the end of the frame (as a system): the
// backdrop (the current CameraBackdrop's picture, or a plain gradient), the main camera's view
// of the enabled mesh renderers, depth-sorted, then every live canvas in draw order, each in
// hierarchy order (later siblings on top), open drop-down lists last. Pictures and texts are
// turned into textures once and kept while they are in use.
//
// The drawing is the same in a window and off-screen; only the target differs. The screen
// size the engine's input reports is the size drawn at.
class Renderer : public System {
  public:
    struct Options {
        // The backdrop's colours, top and bottom, when no camera picture is shown.
        Color backdropTop{40, 52, 74, 255};
        Color backdropBottom{12, 16, 26, 255};
    };

    // Off-screen, through SDL's software renderer: needs no display or GPU.
    static std::shared_ptr<Renderer> offscreen(Engine& engine, Options options);
    static std::shared_ptr<Renderer> offscreen(Engine& engine) { return offscreen(engine, {}); }
    // Into a window: accelerated (with vsync when asked) where the system has it, SDL's
    // software window renderer otherwise. The window must outlive the renderer.
    static std::shared_ptr<Renderer> forWindow(Engine& engine, SDL_Window* window, bool vsync,
                                               Options options);

    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the frame (and shows it, in a window). In a window a frame that would look like
    // the one shown is skipped, and the engine is asked for the next frame at once while the
    // picture changes or a camera picture is live, and at the focused input's caret blink.
    void onFrameEnd(Engine& engine) override;
    // Whether the last frame was drawn (off-screen, always).
    bool drewLastFrame() const;
    // The next frame is drawn and shown whatever it holds (the window was uncovered).
    void invalidate();
    // Draws the current state now, outside the frame loop; a window does not show it.
    void draw();

    // The last frame drawn, as a picture of the screen's size; draws one first when none has
    // been drawn yet.
    Picture readFrame();
    // Pixel size of the frame being drawn.
    Vec2 frameSize() const;
    // Whether the window renderer is hardware-accelerated and synchronised to the display.
    bool accelerated() const;
    bool vsync() const;

    // Lets go of the window and every texture; nothing is drawn afterwards and readFrame
    // throws. For a front end that closes its window while the engine lives on.
    void release();
    bool released() const;

    const RenderStats& stats() const;
    // Whether the last frame drew any of the mesh renderer (not when culled or occluded).
    bool drew(const MeshRenderer& mesh) const;
    // Forgets every cached texture (they are made again when next drawn).
    void clearCaches();

  private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
