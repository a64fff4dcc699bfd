/*
 * Turns pictures into SDL textures and hands them out as views, keyed by resource path, by path
 * plus size or halving depth, or by picture address, with one streaming texture for a feed.
 * Lookups in the three maps end in use(), which stamps the entry with the current frame; evict()
 * compares those stamps, so beginFrame() has to run before a frame's lookups. Scaled and halved
 * copies start from the path texture and are drawn by drawnAt() through the renderer itself. A
 * view holds a bare pointer: it dies when its entry is evicted or cleared, or when the feed
 * changes size.
 */
#include "TextureCache.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/media/PictureCodec.h"

namespace engine::render {

namespace {
// The three- and one-channel loops in forFeed() write this byte order by hand, so a change of
// format has to change them too.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

// Gives null only for an empty picture; a texture that cannot be made throws, so callers need not
// tell the two apart.
TexturePtr TextureCache::upload(SDL_Renderer* renderer, const Picture& picture) {
    if (picture.empty())
        return nullptr;
    // In the frame's own format: the software renderer then blends without converting each
    // pixel, and GPUs take it as it is.
    TexturePtr t(SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                   picture.width(), picture.height()));
    if (!t)
        throw std::runtime_error(std::string("render: cannot make a texture: ") + SDL_GetError());
    std::vector<std::uint8_t> native(picture.pixels().size());
    // One pitch serves both sides of the conversion, since both formats take four bytes a pixel.
    const int pitch = static_cast<int>(picture.stride());
    SDL_ConvertPixels(picture.width(), picture.height(), SDL_PIXELFORMAT_RGBA32,
                      picture.pixels().data(), pitch, kTextureFormat, native.data(), pitch);
    SDL_UpdateTexture(t.get(), nullptr, native.data(), pitch);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
}

// Looks at the fourth byte of each pixel (3, 7, 11 and so on) and stops at the first that is not
// 255. A picture without pixels counts as opaque.
bool TextureCache::isOpaque(const Picture& picture) {
    const auto& px = picture.pixels();
    for (std::size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 255)
            return false;
    return true;
}

// Tries the loaded textures, then the known failures, and only then reads and decodes. A failed
// path stays in missing_ until clear(), so it is neither decoded nor logged again on later frames.
TextureView TextureCache::forPath(const std::string& path, const Resources* resources) {
    if (path.empty())
        return {};
    if (auto it = byPath_.find(path); it != byPath_.end())
        return use(it->second);
    if (missing_.contains(path))
        return {};
    std::optional<Picture> picture;
    if (resources) {
        if (auto bytes = resources->bytes(path, ResourceKind::Picture)) {
            try {
                // Only PictureError is handled here; another exception reaches the caller and
                // leaves the path unrecorded.
                picture = decodePictureBytes(*bytes);
            } catch (const PictureError& e) {
                Log::error("picture \"" + path + "\" does not decode: " + e.what());
                missing_.insert(path);
                return {};
            }
        }
    }
    if (!picture) {
        Log::warning("picture \"" + path + "\" is not in the package");
        missing_.insert(path);
        return {};
    }
    // The opacity scan runs once, at load, and later draws read the stored flag.
    Entry e{upload(renderer_, *picture), picture->width(), picture->height(), frame_,
            isOpaque(*picture)};
    return use(byPath_.emplace(path, std::move(e)).first->second);
}

// Asking for the source first also stamps its entry, so the full-size texture stays loaded as long
// as its copies are in use. With slices a copy is made even at the picture's own size, since the
// borders may be drawn at another thickness.
TextureView TextureCache::forPathAt(const std::string& path, const Resources* resources, int width,
                                    int height, const ImageSlices& slices) {
    const TextureView source = forPath(path, resources);
    const bool sliced = slices.border > 0;
    if (!source || width <= 0 || height <= 0 ||
        (!sliced && width == source.width && height == source.height))
        return source;
    // Very large sizes are not worth a copy of their own.
    if (static_cast<long>(width) * height > 1600L * 1600L)
        return source;
    // A 200 by 50 copy of "a.png" gets the key "a.png@200x50". Slices add both border numbers,
    // because the same size with another drawn border is a different image.
    scaledKey_ = path;
    scaledKey_ += '@';
    scaledKey_ += std::to_string(width);
    scaledKey_ += 'x';
    scaledKey_ += std::to_string(height);
    if (sliced) {
        scaledKey_ += '/';
        scaledKey_ += std::to_string(slices.border);
        scaledKey_ += '/';
        scaledKey_ += std::to_string(slices.drawn);
    }
    if (auto it = scaled_.find(scaledKey_); it != scaled_.end())
        return use(it->second);

    TexturePtr t = drawnAt(source, width, height, slices);
    // Nothing is stored on failure, so the next call tries again while the caller stretches the
    // source.
    if (!t)
        return source;
    Entry e{std::move(t), width, height, frame_, source.opaque};
    return use(scaled_.emplace(scaledKey_, std::move(e)).first->second);
}

// Works down by recursion: 800x600 with `times` 3 is drawn as 400x300, then 200x150, then 100x75.
// A hit stamps just the copy asked for, so the larger steps may be evicted while a smaller one
// lives on.
TextureView TextureCache::forPathHalved(const std::string& path, const Resources* resources,
                                        int times) {
    if (times <= 0)
        return forPath(path, resources);
    scaledKey_ = path;
    scaledKey_ += "/half";
    scaledKey_ += std::to_string(times);
    if (auto it = scaled_.find(scaledKey_); it != scaled_.end())
        return use(it->second);
    const TextureView larger = forPathHalved(path, resources, times - 1);
    // A side of one texel cannot be halved, so deeper requests get the last copy that could be
    // made.
    if (!larger || larger.width < 2 || larger.height < 2)
        return larger;
    const int width = larger.width / 2, height = larger.height / 2;
    TexturePtr t = drawnAt(larger, width, height, {});
    if (!t)
        return larger;
    // The recursion used the key.
    scaledKey_ = path;
    scaledKey_ += "/half";
    scaledKey_ += std::to_string(times);
    Entry e{std::move(t), width, height, frame_, larger.opaque};
    return use(scaled_.emplace(scaledKey_, std::move(e)).first->second);
}

// Borrows the renderer for one draw into a new texture. Target and clip are put back, but the draw
// colour and blend mode are not, so code that fills afterwards sets its own.
TexturePtr TextureCache::drawnAt(const TextureView& source, int width, int height,
                                 const ImageSlices& slices) {
    TexturePtr t(
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!t)
        return nullptr;
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    // The rectangle alone cannot tell "no clip" from an empty clip, so the flag is kept beside it.
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_SetRenderTarget(renderer_, t.get());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Texels must replace the cleared ones, alpha included. Blended, white at alpha 128 would be
    // stored as grey 128 and dimmed by its alpha a second time when the copy is drawn.
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    // Tint and alpha belong to the texture, so what an earlier draw left there would be baked into
    // the copy.
    SDL_SetTextureColorMod(source.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(source.texture, 255);
    if (slices.border > 0) {
        const SDL_FRect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
        for (const ImageSlices::Piece& piece : slices.pieces(source.width, source.height, whole))
            SDL_RenderCopyF(renderer_, source.texture, &piece.source, &piece.dest);
    } else {
        SDL_RenderCopy(renderer_, source.texture, nullptr, nullptr);
    }
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    // Set after the target, since a clip applies to the target that is current.
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

// Keyed by address without owning the picture; the weak pointer tells whether the entry still
// belongs to it. The opaque flag stays false here, so these pictures count as needing blending.
TextureView TextureCache::forPicture(const std::shared_ptr<const Picture>& picture) {
    if (!picture || picture->empty())
        return {};
    auto it = byPicture_.find(picture.get());
    // The same address may come back for a new picture once the old one is gone.
    if (it != byPicture_.end() && it->second.picture.lock() == picture)
        return use(it->second.entry);
    PictureEntry pe{picture,
                    {upload(renderer_, *picture), picture->width(), picture->height(), frame_}};
    auto& slot = byPicture_[picture.get()];
    // Replaces a stale entry left at this address and frees its texture.
    slot = std::move(pe);
    return use(slot.entry);
}

TextureView TextureCache::forFeed(const BackdropFrame& frame) {
    if (frame.empty())
        return {};
    if (!feed_ || feedW_ != frame.width || feedH_ != frame.height) {
        feed_.reset(SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING,
                                      frame.width, frame.height));
        if (!feed_)
            throw std::runtime_error(std::string("render: cannot make a texture: ") +
                                     SDL_GetError());
        SDL_SetTextureScaleMode(feed_.get(), SDL_ScaleModeLinear);
        feedW_ = frame.width;
        feedH_ = frame.height;
        // Differs from the frame's index on purpose, so that the new, still unfilled texture is
        // uploaded below.
        feedIndex_ = frame.index + 1;
    }
    // Several draws of one frame share a single upload.
    if (feedIndex_ != frame.index) {
        const std::size_t n = static_cast<std::size_t>(frame.width) * frame.height;
        const std::uint8_t* src = frame.pixels;
        feedPixels_.resize(n * 4);
        if (frame.channels == 4) {
            SDL_ConvertPixels(frame.width, frame.height, SDL_PIXELFORMAT_RGBA32, src,
                              frame.width * 4, kTextureFormat, feedPixels_.data(), frame.width * 4);
        } else if (frame.channels == 3) {
            // Blue, green, red, alpha in memory: the texture format's order. One plain loop a
            // format, which the compiler turns into wide moves (a camera picture a frame).
            std::uint8_t* d = feedPixels_.data();
            for (std::size_t i = 0; i < n; ++i, d += 4, src += 3) {
                d[0] = src[2];
                d[1] = src[1];
                d[2] = src[0];
                d[3] = 255;
            }
        } else {
            // Each source byte is a grey level, copied to the three colours.
            std::uint8_t* d = feedPixels_.data();
            for (std::size_t i = 0; i < n; ++i, d += 4) {
                d[0] = d[1] = d[2] = src[i];
                d[3] = 255;
            }
        }
        SDL_UpdateTexture(feed_.get(), nullptr, feedPixels_.data(), frame.width * 4);
        feedIndex_ = frame.index;
    }
    return {feed_.get(), feedW_, feedH_};
}

// At frame 100 with `unusedFrames` 30, an entry last used in frame 70 stays and one from 69 goes.
// The early return keeps the unsigned subtraction from wrapping in the first frames. The feed
// texture and the failed paths are not touched.
void TextureCache::evict(std::uint64_t unusedFrames) {
    if (frame_ < unusedFrames)
        return;
    const std::uint64_t before = frame_ - unusedFrames;
    std::erase_if(byPath_, [&](const auto& kv) { return kv.second.lastUsed < before; });
    std::erase_if(scaled_, [&](const auto& kv) { return kv.second.lastUsed < before; });
    std::erase_if(byPicture_, [&](const auto& kv) {
        return kv.second.entry.lastUsed < before || kv.second.picture.expired();
    });
}

// Forgets the failed paths too, so they are looked up again. Without feed_, the next forFeed()
// makes a new texture whatever size was noted.
void TextureCache::clear() {
    byPath_.clear();
    scaled_.clear();
    byPicture_.clear();
    missing_.clear();
    feed_.reset();
}

}  // namespace engine::render
