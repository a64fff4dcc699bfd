#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "DrawContext.h"
#include "FrameDigest.h"
#include "ScenePainter.h"
#include "SdlHandles.h"
#include "TextCache.h"
#include "TextureCache.h"
#include "UiPainter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/media/FontLibrary.h"
#include "engine/render/CameraBackdrop.h"
#include "engine/scene3d/PictureFit.h"

namespace engine {

using render::DrawContext;
using render::RendererPtr;
using render::SurfacePtr;
using render::TexturePtr;

namespace {
// Textures not drawn for this many frames are dropped (about five seconds at 60 Hz).
constexpr std::uint64_t kKeepFrames = 300;
}  // namespace

struct Renderer::Impl {
    Impl(Engine& e, Options o) : engine(e), options(o) {}
    ~Impl() {
        // Textures belong to the SDL renderer and go first.
        texts.reset();
        textures.reset();
        gradient.reset();
        frame.reset();
        sdl.reset();
    }

    Engine& engine;
    Options options;
    SDL_Window* window = nullptr;
    SurfacePtr surface;
    RendererPtr sdl;
    TexturePtr gradient;
    int gradientW = 0, gradientH = 0;
    // In a window frames are drawn straight into the window; a frame to be read is drawn here,
    // made at the first read (after a present the window's own buffer holds nothing certain).
    TexturePtr frame;
    int frameW = 0, frameH = 0;
    int width = 0;
    int height = 0;
    bool accelerated = false;
    bool vsync = false;
    bool drawn = false;
    bool released = false;
    // In a window, a frame that would draw what the last one drew is neither drawn nor shown.
    render::FrameDigest digest;
    std::uint64_t shownDigest = 0;
    bool stale = true;
    bool drewLast = false;
    std::uint64_t draws = 0;
    std::unique_ptr<FontLibrary> ownFonts;
    std::unique_ptr<render::TextureCache> textures;
    std::unique_ptr<render::TextCache> texts;
    render::UiPainter ui;
    render::ScenePainter scene;
    RenderStats stats;

    Vec2 wantedSize() const {
        const Vec2 s = engine.input().screenSize();
        return {std::max(1.0f, std::round(s.x)), std::max(1.0f, std::round(s.y))};
    }

    FontLibrary& fonts() {
        if (FontLibrary* shared = engine.findService<FontLibrary>())
            return *shared;
        if (!ownFonts)
            ownFonts = std::make_unique<FontLibrary>();
        return *ownFonts;
    }

    void makeCaches() {
        textures = std::make_unique<render::TextureCache>(sdl.get());
        texts = std::make_unique<render::TextCache>(sdl.get(), fonts());
    }

    void ensureTarget() {
        const Vec2 want = wantedSize();
        const int w = static_cast<int>(want.x), h = static_cast<int>(want.y);
        if (w == width && h == height && sdl)
            return;
        width = w;
        height = h;
        if (!window) {
            // The software renderer draws into its surface; a new size needs both anew.
            texts.reset();
            textures.reset();
            gradient.reset();
            sdl.reset();
            surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            if (!surface)
                throw std::runtime_error(std::string("render: no off-screen surface: ") +
                                         SDL_GetError());
            sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
            if (!sdl)
                throw std::runtime_error(std::string("render: no software renderer: ") +
                                         SDL_GetError());
            makeCaches();
        }
    }

    // The texture a window's frame is read from, at the frame's size; null where the renderer
    // cannot draw into textures (the frame is then read from the window before it is shown).
    SDL_Texture* readTarget() {
        if (frame && frameW == width && frameH == height)
            return frame.get();
        frame.reset();
        if (!SDL_RenderTargetSupported(sdl.get()))
            return nullptr;
        frame.reset(SDL_CreateTexture(sdl.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      width, height));
        if (!frame) {
            Log::warning(std::string("render: no frame texture, screenshots read the window: ") +
                         SDL_GetError());
            return nullptr;
        }
        frameW = width;
        frameH = height;
        return frame.get();
    }

    // Covers the whole frame, so no clearing is needed.
    void drawBackdrop(DrawContext& dc) {
        CameraBackdrop* feed = CameraBackdrop::current();
        const BackdropFrame picture = feed ? feed->frame() : BackdropFrame{};
        if (!picture.empty()) {
            const render::TextureView t = textures->forFeed(picture);
            // Laid as a camera seeing through the picture expects it (Camera's projection).
            const Vec2 size{static_cast<float>(t.width), static_cast<float>(t.height)};
            const PictureFit fit =
                PictureFit::cover(size, {static_cast<float>(width), static_cast<float>(height)});
            const SDL_FRect dest{fit.offset.x, fit.offset.y, size.x * fit.scale,
                                 size.y * fit.scale};
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
            dc.copy(t, nullptr, dest, Color{255, 255, 255, 255});
            return;
        }
        // The gradient is made once per size and copied unscaled and unblended, which even the
        // software renderer does row by row at memory speed.
        if (!gradient || gradientW != width || gradientH != height) {
            const Color top = options.backdropTop, bottom = options.backdropBottom;
            Picture p(width, height);
            for (int y = 0; y < height; ++y) {
                const float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0;
                const auto mix = [t](std::uint8_t a, std::uint8_t b) {
                    return static_cast<std::uint8_t>(a + (b - a) * t + 0.5f);
                };
                const Color c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                              255};
                for (int x = 0; x < width; ++x)
                    p.set(x, y, c);
            }
            gradient = render::TextureCache::upload(sdl.get(), p);
            SDL_SetTextureBlendMode(gradient.get(), SDL_BLENDMODE_NONE);
            gradientW = width;
            gradientH = height;
        }
        SDL_RenderCopy(sdl.get(), gradient.get(), nullptr, nullptr);
    }

    // Into the window (or the off-screen surface), or into `target` when one is given.
    void drawFrame(SDL_Texture* target = nullptr) {
        ensureTarget();
        texts->setFonts(fonts());
        ++draws;
        textures->beginFrame(draws);
        texts->beginFrame(draws);
        texts->resetUploads();
        stats = {};
        SDL_SetRenderTarget(sdl.get(), target);
        SDL_RenderSetViewport(sdl.get(), nullptr);
        SDL_RenderSetClipRect(sdl.get(), nullptr);

        DrawContext dc{sdl.get(),
                       engine,
                       width,
                       height,
                       *textures,
                       *texts,
                       engine.findService<Resources>(),
                       stats,
                       !accelerated};
        drawBackdrop(dc);
        scene.paint(dc);
        ui.paint(dc);
        SDL_RenderSetClipRect(sdl.get(), nullptr);

        if (draws % 60 == 0) {
            textures->evict(kKeepFrames);
            texts->evict(kKeepFrames);
        }
        stats.textUploads = texts->uploads();
        stats.cachedTextures = textures->size() + texts->size();
        drawn = true;
    }

    void present() {
        if (window)
            SDL_RenderPresent(sdl.get());
    }

    Picture read() {
        // A window's frame is drawn again for reading: the same scene gives the same picture,
        // and drawing every frame into a texture first would cost a copy of each.
        SDL_Texture* target = nullptr;
        if (window) {
            ensureTarget();
            target = readTarget();
            drawFrame(target);
        } else if (!drawn) {
            drawFrame();
        }
        Picture out(width, height);
        const int read = SDL_RenderReadPixels(sdl.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                              out.pixels().data(), static_cast<int>(out.stride()));
        if (target)
            SDL_SetRenderTarget(sdl.get(), nullptr);
        if (read != 0)
            throw std::runtime_error(std::string("render: cannot read the frame: ") +
                                     SDL_GetError());
        // A screenshot is opaque whatever the blending left in the alpha channel.
        for (std::size_t i = 3; i < out.pixels().size(); i += 4)
            out.pixels()[i] = 255;
        return out;
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::shared_ptr<Renderer> Renderer::offscreen(Engine& engine, Options options) {
    auto impl = std::make_unique<Impl>(engine, options);
    impl->ensureTarget();
    return std::shared_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::shared_ptr<Renderer> Renderer::forWindow(Engine& engine, SDL_Window* window, bool vsync,
                                              Options options) {
    if (!window)
        throw std::invalid_argument("render: no window");
    auto impl = std::make_unique<Impl>(engine, options);
    impl->window = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync)
        flags |= SDL_RENDERER_PRESENTVSYNC;
    impl->sdl.reset(SDL_CreateRenderer(window, -1, flags));
    if (!impl->sdl) {
        Log::warning(std::string("render: no accelerated renderer, drawing in software: ") +
                     SDL_GetError());
        impl->sdl.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!impl->sdl)
        throw std::runtime_error(std::string("render: no renderer for the window: ") +
                                 SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->sdl.get(), &info);
    impl->accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    impl->makeCaches();
    impl->ensureTarget();
    return std::shared_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::onFrameEnd(Engine& engine) {
    impl_->drewLast = false;
    if (impl_->released)
        return;
    if (impl_->window) {
        const std::uint64_t digest = impl_->digest.of(engine);
        const bool changed = impl_->stale || !impl_->drawn || digest != impl_->shownDigest;
        // What changed this frame may go on changing (an animation, a drag): the next frame
        // comes at the display's pace, and so does each of a live camera's pictures.
        if (changed || impl_->digest.liveBackdrop())
            engine.wakeWithin(0);
        engine.wakeWithin(impl_->digest.untilCaretBlink());
        if (!changed)
            return;
        impl_->shownDigest = digest;
        impl_->stale = false;
    }
    impl_->drawFrame();
    impl_->present();
    impl_->drewLast = true;
}

bool Renderer::drewLastFrame() const {
    return impl_->drewLast;
}

void Renderer::invalidate() {
    impl_->stale = true;
}

void Renderer::draw() {
    if (impl_->released)
        throw std::logic_error("render: the renderer was released");
    impl_->drawFrame();
}

Picture Renderer::readFrame() {
    if (impl_->released)
        throw std::logic_error("render: the renderer was released");
    return impl_->read();
}

Vec2 Renderer::frameSize() const {
    return {static_cast<float>(impl_->width), static_cast<float>(impl_->height)};
}

bool Renderer::accelerated() const {
    return impl_->accelerated;
}

bool Renderer::vsync() const {
    return impl_->vsync;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

bool Renderer::drew(const MeshRenderer& mesh) const {
    return impl_->scene.drew(mesh);
}

void Renderer::release() {
    impl_->texts.reset();
    impl_->textures.reset();
    impl_->gradient.reset();
    impl_->frame.reset();
    impl_->sdl.reset();
    impl_->surface.reset();
    impl_->window = nullptr;
    impl_->released = true;
}

bool Renderer::released() const {
    return impl_->released;
}

void Renderer::clearCaches() {
    if (impl_->textures)
        impl_->textures->clear();
    if (impl_->texts)
        impl_->texts->clear();
}

}  // namespace engine
