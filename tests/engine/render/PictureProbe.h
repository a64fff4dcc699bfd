/*
 * Measures regions of a screenshot so that tests can compare colours without handling pixel rows
 * themselves. Callers give rectangles with y up, while pictures store their top row first, so each
 * reader turns y over before it fetches a pixel. Rectangles are clipped to the picture, and one
 * that lies outside counts no pixels.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/media/Picture.h"
#include "engine/ui/Rect.h"

// Looks at a screenshot by screen rectangles (origin bottom-left, y up, as the UI lays out).
struct RegionStats {
    int pixels = 0;
    int differing = 0;           // pixels away from the reference colour
    double r = 0, g = 0, b = 0;  // mean colour
    double differingShare() const { return pixels ? static_cast<double>(differing) / pixels : 0; }
};

// Sums the three channel differences, 0 to 765; alpha is left out.
inline int colourDistance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The pixel at a screen point (bottom-left origin).
inline engine::Color pixelAt(const engine::Picture& p, float x, float y) {
    const int px = std::clamp(static_cast<int>(x), 0, p.width() - 1);
    // In a picture 720 high, y = 0 reads row 719, and y = 720 is held at row 0.
    const int py = std::clamp(p.height() - 1 - static_cast<int>(y), 0, p.height() - 1);
    return p.at(px, py);
}

inline RegionStats probe(const engine::Picture& p, const engine::ui::Rect& r,
                         engine::Color reference, int tolerance = 24) {
    RegionStats s;
    // Rounding inwards takes whole pixels only: an edge pair of 10.4 and 20.6 covers columns 11 to
    // 19.
    const int x0 = std::max(0, static_cast<int>(std::ceil(r.min.x)));
    const int x1 = std::min(p.width(), static_cast<int>(std::floor(r.max().x)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(r.min.y)));
    const int y1 = std::min(p.height(), static_cast<int>(std::floor(r.max().y)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const engine::Color c = p.at(x, p.height() - 1 - y);
            ++s.pixels;
            if (colourDistance(c, reference) > tolerance)
                ++s.differing;
            s.r += c.r;
            s.g += c.g;
            s.b += c.b;
        }
    }
    // With no pixels the means stay 0.
    if (s.pixels) {
        s.r /= s.pixels;
        s.g /= s.pixels;
        s.b /= s.pixels;
    }
    return s;
}

// Pixels that differ between two screenshots inside a rectangle.
inline int changedPixels(const engine::Picture& a, const engine::Picture& b,
                         const engine::ui::Rect& r) {
    int n = 0;
    // Rounds down, so a partly covered first column counts here, unlike in `probe`. The limits
    // come from `a`, so both pictures must have the same size.
    const int x0 = std::max(0, static_cast<int>(r.min.x));
    const int x1 = std::min(a.width(), static_cast<int>(r.max().x));
    const int y0 = std::max(0, static_cast<int>(r.min.y));
    const int y1 = std::min(a.height(), static_cast<int>(r.max().y));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (colourDistance(a.at(x, a.height() - 1 - y), b.at(x, b.height() - 1 - y)) > 24)
                ++n;
    return n;
}
