#pragma once

#include <algorithm>

#include "engine/math/Vector.h"

namespace engine::ui {

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect {
    Vec2 min;
    Vec2 size;

    float width() const { return size.x; }
    float height() const { return size.y; }
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Half-open, so that rectangles sharing an edge never both contain a point of it.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    // The overlap, empty (zero size) when there is none.
    Rect intersect(const Rect& o) const {
        const Vec2 lo{std::max(min.x, o.min.x), std::max(min.y, o.min.y)};
        const Vec2 hi{std::min(max().x, o.max().x), std::min(max().y, o.max().y)};
        return {lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
    }

    static Rect fromCorners(Vec2 a, Vec2 b) {
        const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
        const Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        return {lo, hi - lo};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
