#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {
class Engine;
}

namespace engine::render {

// A fingerprint of everything a frame would draw: the screen size, the backdrop picture, the
// main camera and every mesh it would draw, every shown graphic of the live canvases with its
// rectangle, the fonts, the scroll indicators, the focused input's caret phase and the open
// drop-down lists. Two frames with the same digest draw the same picture, so a window need not
// draw or show the second one. Reads what the painters read and nothing more; a painter that
// draws something new adds it here.
class FrameDigest {
  public:
    std::uint64_t of(Engine& engine);

    // Seconds of real time until the focused input's caret blinks next; infinity without one.
    double untilCaretBlink() const { return untilBlink_; }
    // A live camera picture is shown: new pictures come without anything else changing.
    bool liveBackdrop() const { return liveBackdrop_; }

    // The caret's blink: on for the first half of each second of real time.
    static bool caretShown(double realTime);

  private:
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void value(const T& v) {
        add(&v, sizeof v);
    }
    void text(std::string_view s) {
        value(s.size());
        add(s.data(), s.size());
    }
    void scene3d(Engine& engine);
    void ui(Engine& engine);

    std::uint64_t hash_ = 0;
    double untilBlink_ = 0;
    bool liveBackdrop_ = false;
};

}  // namespace engine::render
