#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ImageSlices.h"
#include "SdlHandles.h"
#include "engine/media/Picture.h"
#include "engine/render/CameraBackdrop.h"

namespace engine {
class Resources;
}

namespace engine::render {

struct TextureView {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Every pixel fully opaque: may be drawn without blending.
    bool opaque = false;
    explicit operator bool() const { return texture != nullptr; }
};

// Uploads pictures once and keeps their textures while they are drawn: packaged pictures by
// resource path, run-time pictures by identity. Textures not drawn for a while are dropped.
class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A missing or undecodable picture is logged once and gives an empty view.
    TextureView forPath(const std::string& path, const Resources* resources);
    TextureView forPicture(const std::shared_ptr<const Picture>& picture);
    // One streaming texture for a picture that changes every frame (a camera feed).
    TextureView forFeed(const BackdropFrame& frame);

    // A packaged picture drawn once at a size, for renderers that scale slowly (the software
    // one): scaled copies are then plain blits. Leaves the renderer's target and clip as they
    // were.
    // With slices, the copy is made of the picture's nine pieces.
    TextureView forPathAt(const std::string& path, const Resources* resources, int width,
                          int height, const ImageSlices& slices = {});
    // A packaged picture halved `times` times, each copy drawn from the one before it: filtered
    // there, four texels make one, so fine detail averages out at any depth instead of being
    // sampled away (one copy straight from the picture would keep a few texels of each block).
    TextureView forPathHalved(const std::string& path, const Resources* resources, int times);

    void beginFrame(std::uint64_t frame) { frame_ = frame; }
    // Drops what has not been drawn for `unusedFrames` frames.
    void evict(std::uint64_t unusedFrames);
    void clear();
    std::size_t size() const {
        return byPath_.size() + scaled_.size() + byPicture_.size() + (feed_ ? 1 : 0);
    }

    static TexturePtr upload(SDL_Renderer* renderer, const Picture& picture);
    static bool isOpaque(const Picture& picture);

  private:
    struct Entry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
    };
    struct PictureEntry {
        std::weak_ptr<const Picture> picture;
        Entry entry;
    };

    // A copy of `source` drawn at a size (of its nine pieces, with slices); null where the
    // renderer cannot draw into textures.
    TexturePtr drawnAt(const TextureView& source, int width, int height, const ImageSlices& slices);

    TextureView use(Entry& e) {
        e.lastUsed = frame_;
        return {e.texture.get(), e.width, e.height, e.opaque};
    }

    SDL_Renderer* renderer_;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> byPath_;
    std::unordered_map<std::string, Entry> scaled_;
    std::string scaledKey_;
    std::unordered_set<std::string> missing_;
    std::unordered_map<const Picture*, PictureEntry> byPicture_;
    TexturePtr feed_;
    int feedW_ = 0, feedH_ = 0;
    std::uint64_t feedIndex_ = 0;
    std::vector<std::uint8_t> feedPixels_;
};

}  // namespace engine::render
