// Draws the app's art into an assets folder: UI pictures (buttons, panels, switches, slider,
// text field, the main menu's background), picture cards for every topic object, the chooser's
// tile pictures, the app icon, and the globe's pictures.
// The Earth picture is NASA's Blue Marble as Debian's xplanet-images ships it; the card
// pictures are emoji from Debian's fonts-noto-color-emoji, or where an object names a drawing
// ("draw"), tools/art/drawings/<name>.svg (see SOURCES.md there), or for a place too big for a
// pin ("globe"), the Earth picture seen from above it. Usage: globelens_make_art ASSETS
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>

#include "ArtCanvas.h"
#include "GlobeView.h"
#include "SvgDrawing.h"
#include "TopicTables.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/media/FontLibrary.h"
#include "engine/media/PictureCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kEarthSource = "/usr/share/xplanet/images/earth.jpg";
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

Rgbaf hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

void save(const engine::Picture& p, const fs::path& file) {
    fs::create_directories(file.parent_path());
    if (file.extension() == ".jpg") {
        const auto bytes = engine::encodeJpeg(p, 86);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    } else {
        engine::savePng(p, file.string());
    }
    std::printf("  %s (%dx%d)\n", file.string().c_str(), p.width(), p.height());
}

// A raised button face: shadow, gradient, a thin light line along the top.
engine::Picture button(int w, int h, Rgbaf top, Rgbaf bottom, Rgbaf edge) {
    ArtCanvas c(w, h);
    const float m = 6, r = (h - 2 * m) * 0.5f;
    c.shadow(m, m, w - 2 * m, h - 2 * m - 2, r, 6, 3, 0.28f);
    c.roundedRect(m, m, w - 2 * m, h - 2 * m - 2, r, top, bottom);
    c.outline(m, m, w - 2 * m, h - 2 * m - 2, r, 1.2f, edge);
    c.outline(m + 1.5f, m + 1.5f, w - 2 * m - 3, h - 2 * m - 5, r - 1.5f, 1, {1, 1, 1, 0.25f});
    return c.toPicture();
}

engine::Picture panel(int w, int h, Rgbaf top, Rgbaf bottom, float r) {
    ArtCanvas c(w, h);
    const float m = 14;
    c.shadow(m, m, w - 2 * m, h - 2 * m, r, 12, 5, 0.30f);
    c.roundedRect(m, m, w - 2 * m, h - 2 * m, r, top, bottom);
    c.outline(m, m, w - 2 * m, h - 2 * m, r, 1, {1, 1, 1, 0.35f});
    return c.toPicture();
}

engine::Picture toggle(bool on) {
    const int w = 112, h = 64;
    ArtCanvas c(w, h);
    const float m = 4, r = (h - 2 * m) * 0.5f;
    c.roundedRect(m, m, w - 2 * m, h - 2 * m, r, on ? hex(0x3ad365) : hex(0xcfd5dd),
                  on ? hex(0x28b14f) : hex(0xbac2cc));
    const float k = r - 4, cx = on ? w - m - r : m + r, cy = h * 0.5f;
    c.shadow(cx - k, cy - k, 2 * k, 2 * k, k, 4, 2, 0.3f);
    c.roundedRect(cx - k, cy - k, 2 * k, 2 * k, k, hex(0xffffff), hex(0xf1f3f6));
    return c.toPicture();
}

engine::Picture pill(int w, int h, Rgbaf top, Rgbaf bottom) {
    ArtCanvas c(w, h);
    c.roundedRect(1, 1, w - 2, h - 2, (h - 2) * 0.5f, top, bottom);
    return c.toPicture();
}

engine::Picture textField() {
    const int w = 400, h = 72;
    ArtCanvas c(w, h);
    c.shadow(4, 4, w - 8, h - 10, 16, 4, 2, 0.15f);
    c.roundedRect(4, 4, w - 8, h - 10, 16, hex(0xffffff), hex(0xf7f9fc));
    c.outline(4, 4, w - 8, h - 10, 16, 2, hex(0xc3ccd8));
    return c.toPicture();
}

// The main menu's background, stretched over the whole window: night blue, lighter towards the
// top, with a soft glow where the globe stands.
engine::Picture menuBackdrop() {
    const int w = 320, h = 320;
    ArtCanvas c(w, h);
    const Rgbaf top = hex(0x1b4274), bottom = hex(0x081a33);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = (y + 0.5f) / h;
            const float dx = (x + 0.5f) / w - 0.5f, dy = t - 0.3f;
            const float g = 0.22f * std::exp(-(dx * dx + dy * dy) * 9.0f);
            c.over(
                x, y,
                {top.r + (bottom.r - top.r) * t + g * 0.5f,
                 top.g + (bottom.g - top.g) * t + g * 0.7f, top.b + (bottom.b - top.b) * t + g, 1},
                1);
        }
    return c.toPicture();
}

// An equirectangular picture looked up at a direction; u wraps, v clamps.
engine::Color sample(const engine::Picture& p, float lon, float lat) {
    const float pi = std::numbers::pi_v<float>;
    float u = (lon + pi) / (2 * pi), v = (pi / 2 - lat) / pi;
    u -= std::floor(u);
    const int x = std::clamp(static_cast<int>(u * p.width()), 0, p.width() - 1);
    const int y = std::clamp(static_cast<int>(v * p.height()), 0, p.height() - 1);
    return p.at(x, y);
}

// The floating globe's map in the other globe styles, drawn over the Earth picture: water and
// land told apart by colour, each painted in the style's two colours with the picture's light
// and shade kept, and a graticule every 30 degrees.
enum class MapStyle { AntiqueGold, StarryNight };

engine::Picture styledEarth(const engine::Picture& earth, MapStyle style) {
    const bool gold = style == MapStyle::AntiqueGold;
    const Rgbaf water = gold ? hex(0xe6d3a3) : hex(0x0d1f4f);
    const Rgbaf land = gold ? hex(0x8c5a2b) : hex(0xe9b949);
    const Rgbaf lines = gold ? hex(0x6b4420) : hex(0xc9a64a);
    engine::Picture out(earth.width(), earth.height());
    for (int y = 0; y < earth.height(); ++y)
        for (int x = 0; x < earth.width(); ++x) {
            const engine::Color c = earth.at(x, y);
            const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
            const float light = 0.3f * r + 0.59f * g + 0.11f * b;
            const bool isWater = b > r + 0.05f && b > g - 0.02f;
            const Rgbaf base = isWater ? water : land;
            const float shade = isWater ? 0.85f + 0.5f * light : 0.6f + 0.8f * light;
            Rgbaf p{std::min(1.0f, base.r * shade), std::min(1.0f, base.g * shade),
                    std::min(1.0f, base.b * shade), 1};
            // Stars over the night sea: a sparse, fixed scatter.
            const unsigned hash =
                (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            if (!gold && isWater && hash % 397 == 0)
                p = hex(0xfff6d5);
            const float lon = 360.0f * x / earth.width(), lat = 180.0f * y / earth.height();
            const bool onLine = std::fmod(lon, 30.0f) < 360.0f / earth.width() * 1.5f ||
                                std::fmod(lat, 30.0f) < 180.0f / earth.height() * 1.5f;
            if (onLine)
                p = {p.r * 0.4f + lines.r * 0.6f, p.g * 0.4f + lines.g * 0.6f,
                     p.b * 0.4f + lines.b * 0.6f, 1};
            out.set(x, y,
                    {static_cast<std::uint8_t>(p.r * 255 + 0.5f),
                     static_cast<std::uint8_t>(p.g * 255 + 0.5f),
                     static_cast<std::uint8_t>(p.b * 255 + 0.5f), 255});
        }
    return out;
}

// The app icon: a lit globe seen from over Asia, under a magnifying lens.
engine::Picture icon(const engine::Picture& earth) {
    const int n = 256;
    ArtCanvas c(n, n);
    c.roundedRect(0, 0, n, n, 56, hex(0x1d4ed8), hex(0x0b1f4d));
    const float gx = 112, gy = 112, gr = 74;
    const float pi = std::numbers::pi_v<float>;
    const float lon0 = 105 * pi / 180, tilt = 20 * pi / 180;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f - gx) / gr, dy = (gy - y - 0.5f) / gr;
            const float d2 = dx * dx + dy * dy;
            const float edge = std::clamp((1 - std::sqrt(d2)) * gr + 0.5f, 0.0f, 1.0f);
            if (edge <= 0)
                continue;
            const float dz = std::sqrt(std::max(0.0f, 1 - d2));
            // Tilt the north pole towards the viewer a little.
            const float y2 = dy * std::cos(tilt) + dz * std::sin(tilt);
            const float z2 = -dy * std::sin(tilt) + dz * std::cos(tilt);
            const float lat = std::asin(std::clamp(y2, -1.0f, 1.0f));
            const float lon = lon0 + std::atan2(dx, z2);
            const engine::Color e = sample(earth, lon, lat);
            const float light =
                0.45f + 0.65f * std::max(0.0f, -0.45f * dx + 0.55f * dy + 0.7f * dz);
            const float k = std::min(1.0f, light);
            c.over(x, y, {e.r / 255.0f * k, e.g / 255.0f * k, e.b / 255.0f * k, 1}, edge);
        }
    // The lens: a ring round the globe and a handle to the lower right.
    const float ring = gr + 12;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - gx, y + 0.5f - gy);
            const float k = std::clamp(0.5f - (std::fabs(d - ring) - 7), 0.0f, 1.0f);
            c.over(x, y, hex(0xf8fafc), k);
            // Handle: a capsule along the diagonal.
            const float ax = gx + ring * 0.72f, ay = gy + ring * 0.72f, bx = 226, by = 226;
            const float vx = bx - ax, vy = by - ay;
            const float t = std::clamp(
                ((x + 0.5f - ax) * vx + (y + 0.5f - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            const float hd = std::hypot(x + 0.5f - (ax + t * vx), y + 0.5f - (ay + t * vy));
            c.over(x, y, hex(0xf59e0b), std::clamp(0.5f - (hd - 11), 0.0f, 1.0f));
        }
    return c.toPicture();
}

// A translucent latitude and longitude grid, for the globe while the camera sees the real one.
engine::Picture globeMask() {
    const int w = 1024, h = 512;
    ArtCanvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float lon = x * 360.0f / w, lat = y * 180.0f / h;
            const float dl = std::fabs(std::remainder(lon, 15.0f)) * w / 360.0f;
            const float dp = std::fabs(std::remainder(lat, 15.0f)) * h / 180.0f;
            const bool main =
                std::fabs(std::remainder(lon, 90.0f)) < 0.5f || std::fabs(lat - 90.0f) < 0.6f;
            const float width = main ? 2.2f : 1.1f;
            const float line = std::clamp(width - std::min(dl, dp), 0.0f, 1.0f);
            c.over(x, y, hex(0x38bdf8, 0.10f), 1);
            c.over(x, y, hex(0xe0f7ff, main ? 0.85f : 0.6f), line);
        }
    return c.toPicture();
}

// The backdrop behind the fixed view: a deep blue glow with faint stars.
engine::Picture arPlane() {
    const int w = 960, h = 540;
    ArtCanvas c(w, h);
    unsigned seed = 12345;
    const auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - w * 0.5f) / w, dy = (y - h * 0.42f) / h;
            const float g = std::exp(-(dx * dx + dy * dy) * 5.0f);
            c.over(x, y, {0.03f + 0.12f * g, 0.06f + 0.20f * g, 0.14f + 0.36f * g, 1}, 1);
        }
    for (int i = 0; i < 260; ++i) {
        const int x = static_cast<int>(rnd() * w), y = static_cast<int>(rnd() * h);
        const float b = 0.25f + 0.6f * rnd() * rnd();
        c.over(x, y, {1, 1, 1, b}, 1);
    }
    return c.toPicture();
}

class EmojiFont {
  public:
    EmojiFont() {
        if (TTF_Init() != 0)
            throw std::runtime_error(TTF_GetError());
        font_ = TTF_OpenFont(kEmojiFont, 109);
        if (!font_)
            throw std::runtime_error(std::string("no emoji font (fonts-noto-color-emoji): ") +
                                     TTF_GetError());
    }
    ~EmojiFont() {
        TTF_CloseFont(font_);
        TTF_Quit();
    }
    engine::Picture render(const std::string& emoji) const {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font_, emoji.c_str(), {255, 255, 255, 255});
        if (!s)
            throw std::runtime_error(std::string("emoji: ") + TTF_GetError());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        engine::Picture p(rgba->w, rgba->h);
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        p.stride(), p.pixels().data() + y * p.stride());
        SDL_FreeSurface(rgba);
        return p;
    }

  private:
    TTF_Font* font_ = nullptr;
};

// The ink's bounding box, so that emoji of any advance sit centred.
engine::Picture cropToInk(const engine::Picture& p) {
    int x0 = p.width(), y0 = p.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.at(x, y).a > 8) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return p;
    engine::Picture out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            out.set(x - x0, y - y0, p.at(x, y));
    return out;
}

// Drawn at twice the size it was laid out at, so that it stays sharp where a page shows it
// large; every length below is in the layout's units.
engine::Picture card(const engine::Picture& art, engine::FontLibrary& fonts,
                     const std::string& name) {
    constexpr float s = 2;
    constexpr int w = 160, h = 200;
    ArtCanvas c(static_cast<int>(w * s), static_cast<int>(h * s));
    c.shadow(8 * s, 8 * s, (w - 16) * s, (h - 16) * s, 20 * s, 8 * s, 3 * s, 0.30f);
    c.roundedRect(8 * s, 8 * s, (w - 16) * s, (h - 16) * s, 20 * s, hex(0xffffff), hex(0xeef3fa));
    c.outline(8 * s, 8 * s, (w - 16) * s, (h - 16) * s, 20 * s, 1.2f * s, hex(0xd5deea));
    const float box = 100 * s;
    const float k = std::min(box / art.width(), box / art.height());
    const float aw = art.width() * k, ah = art.height() * k;
    c.draw(art, (w * s - aw) * 0.5f, 20 * s + (box - ah) * 0.5f, aw, ah);
    // The name, as large as fits on one line.
    int size = static_cast<int>(24 * s);
    while (size > 12 * s && fonts.font(size).lineWidth(name) > (w - 28) * s)
        --size;
    const engine::Picture label = fonts.font(size).render(
        name, static_cast<int>((w - 24) * s), engine::TextAlign::Center, {36, 48, 66, 255});
    const float top = (140 + 20) * s - static_cast<float>(label.height()) * 0.5f;
    c.draw(label, 12 * s, top, static_cast<float>(label.width()),
           static_cast<float>(label.height()));
    return c.toPicture();
}

// A chooser tile's picture of its topic: the topic's emoji on a soft light disc, to sit on the
// tile's own colour.
engine::Picture topicTile(const EmojiFont& emoji, const std::string& e) {
    const int n = 128;
    ArtCanvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f);
            c.over(x, y, {1, 1, 1, 0.24f}, std::clamp(n * 0.5f - 1 - d, 0.0f, 1.0f));
        }
    const engine::Picture art = cropToInk(emoji.render(e));
    const float box = 86;
    const float k = std::min(box / art.width(), box / art.height());
    const float aw = art.width() * k, ah = art.height() * k;
    c.draw(art, (n - aw) * 0.5f, (n - ah) * 0.5f, aw, ah);
    return c.toPicture();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1];
    try {
        const auto earthSource = engine::loadPictureFile(kEarthSource);
        if (!earthSource)
            throw std::runtime_error(std::string("missing ") + kEarthSource +
                                     " (Debian package xplanet-images)");
        std::printf("globe:\n");
        const engine::Picture earth = resample(*earthSource, 1024, 512);
        save(earth, assets / "Art/Globe/Earth.jpg");
        save(styledEarth(earth, MapStyle::AntiqueGold), assets / "Art/Globe/Earth1.jpg");
        save(styledEarth(earth, MapStyle::StarryNight), assets / "Art/Globe/Earth2.jpg");
        save(globeMask(), assets / "Art/Globe/Mask.png");
        save(arPlane(), assets / "Art/Globe/ARPlane.jpg");

        std::printf("UI:\n");
        const fs::path ui = assets / "UI/Art";
        save(button(240, 88, hex(0x5aa2ff), hex(0x2f6fe4), hex(0x1d4fb8, 0.6f)), ui / "Button.png");
        save(button(240, 88, hex(0xffffff), hex(0xe9eef5), hex(0xb9c3d0)), ui / "ButtonLight.png");
        save(button(240, 88, hex(0xffb547), hex(0xf08a12), hex(0xb86200, 0.6f)),
             ui / "ButtonWarm.png");
        save(button(112, 112, hex(0x5aa2ff), hex(0x2f6fe4), hex(0x1d4fb8, 0.6f)),
             ui / "ButtonRound.png");
        save(panel(480, 360, hex(0xfbfcfe), hex(0xfbfcfe), 28), ui / "Panel.png");
        save(panel(480, 360, hex(0x172136, 0.84f), hex(0x172136, 0.84f), 28), ui / "PanelDark.png");
        save(toggle(true), ui / "ToggleOn.png");
        save(toggle(false), ui / "ToggleOff.png");
        save(pill(320, 24, hex(0xdde3ea), hex(0xcfd7e1)), ui / "SliderTrack.png");
        save(pill(320, 24, hex(0x6cb0ff), hex(0x2f6fe4)), ui / "SliderFill.png");
        save(textField(), ui / "InputField.png");
        save(icon(earth), ui / "Icon.png");
        save(menuBackdrop(), ui / "MenuBackdrop.png");

        std::printf("cards:\n");
        EmojiFont emoji;
        engine::FontLibrary fonts(engine::FontSource{kBoldFont, -1});
        const engine::Resources resources(assets);
        const TopicTables tables(resources);
        // The chooser's tile of every topic: its own emoji.
        for (const engine::JsonValue topic : tables.topics()) {
            const engine::JsonObject t = topic.asObject();
            save(topicTile(emoji, std::string(t.require("emoji").asString())),
                 ui / "Tiles" / (std::string(t.require("code").asString()) + ".png"));
        }
        // A card for every object of every topic with a content table: the object's drawing, its
        // own emoji, or its topic's.
        tables.forEachContentTopic([&](const ContentTopic& topic) {
            const std::string& code = topic.code;
            const std::string topicEmoji(topic.topic.require("emoji").asString());
            for (const TopicEntry& entry : topic.entries) {
                const engine::JsonObject& o = entry.object;
                const std::string& key = entry.key;
                const std::string name(o.require("ChineseName").asString());
                const auto own = engine::optionalString(o, "emoji");
                const auto drawing = engine::optionalString(o, "draw");
                // Drawn four times over and filtered down, for smooth edges.
                engine::Picture art =
                    drawing
                        ? renderSvg(fs::path(GLOBELENS_DRAWINGS) / (std::string(*drawing) + ".svg"),
                                    400)
                        : emoji.render(std::string(own.value_or(topicEmoji)));
                // A continent, ocean or island: the Earth seen from above it, [lat, lon, zoom].
                if (const auto view = o.find("globe")) {
                    const engine::JsonArray a = view->asArray();
                    art = globeView(*earthSource, a.at(0).asNumeric(), a.at(1).asNumeric(),
                                    a.size() > 2 ? a.at(2).asNumeric() : 1.0, 400);
                }
                save(card(cropToInk(art), fonts, name), ui / "Cards" / code / (key + ".png"));
            }
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
