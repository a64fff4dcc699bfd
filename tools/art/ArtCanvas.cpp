#include "ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace {
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float smooth(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
}  // namespace

float roundedRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    const float cx = x + w / 2, cy = y + h / 2;
    const float qx = std::fabs(px - cx) - (w / 2 - r);
    const float qy = std::fabs(py - cy) - (h / 2 - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void ArtCanvas::over(int x, int y, Rgbaf c, float k) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_)
        return;
    const float a = clamp01(c.a * k);
    if (a <= 0)
        return;
    Rgbaf& d = at(x, y);
    const float out = a + d.a * (1 - a);
    if (out <= 0)
        return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void ArtCanvas::roundedRect(float x, float y, float w, float h, float r, Rgbaf top, Rgbaf bottom) {
    for (int py = 0; py < h_; ++py)
        for (int px = 0; px < w_; ++px) {
            const float d = roundedRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, r);
            const float k = clamp01(0.5f - d);
            if (k <= 0)
                continue;
            const float t = clamp01((py + 0.5f - y) / h);
            const Rgbaf c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                          top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
            over(px, py, c, k);
        }
}

void ArtCanvas::shadow(float x, float y, float w, float h, float r, float blur, float drop,
                       float alpha) {
    for (int py = 0; py < h_; ++py)
        for (int px = 0; px < w_; ++px) {
            const float d = roundedRectDistance(px + 0.5f, py + 0.5f - drop, x, y, w, h, r);
            const float k = 1 - smooth(-blur * 0.5f, blur, d);
            over(px, py, {0, 0, 0, alpha}, k);
        }
}

void ArtCanvas::outline(float x, float y, float w, float h, float r, float width, Rgbaf c) {
    for (int py = 0; py < h_; ++py)
        for (int px = 0; px < w_; ++px) {
            const float d = roundedRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, r);
            const float k = clamp01(0.5f - d) * clamp01(0.5f + d + width);
            over(px, py, c, k);
        }
}

void ArtCanvas::draw(const engine::Picture& p, float x, float y, float w, float h) {
    const engine::Picture s =
        resample(p, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    for (int py = 0; py < s.height(); ++py)
        for (int px = 0; px < s.width(); ++px) {
            const engine::Color c = s.at(px, py);
            over(static_cast<int>(x) + px, static_cast<int>(y) + py,
                 {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}, c.a / 255.0f);
        }
}

engine::Picture ArtCanvas::toPicture() const {
    engine::Picture p(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Rgbaf& c = px_[y * w_ + x];
            const auto b = [](float v) {
                return static_cast<std::uint8_t>(clamp01(v) * 255 + 0.5f);
            };
            p.set(x, y, {b(c.r), b(c.g), b(c.b), b(c.a)});
        }
    return p;
}

namespace {
// Enlarging: bilinear between the four nearest pixels, premultiplied like the box filter.
engine::Picture enlarge(const engine::Picture& p, int w, int h) {
    engine::Picture out(w, h);
    const float sx = static_cast<float>(p.width()) / w, sy = static_cast<float>(p.height()) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, p.width() - 1.0f);
            const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, p.height() - 1.0f);
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const int x1 = std::min(x0 + 1, p.width() - 1), y1 = std::min(y0 + 1, p.height() - 1);
            const float tx = fx - x0, ty = fy - y0;
            double r = 0, g = 0, b = 0, a = 0;
            const auto add = [&](int xx, int yy, float k) {
                const engine::Color c = p.at(xx, yy);
                r += c.r * c.a * k;
                g += c.g * c.a * k;
                b += c.b * c.a * k;
                a += c.a * k;
            };
            add(x0, y0, (1 - tx) * (1 - ty));
            add(x1, y0, tx * (1 - ty));
            add(x0, y1, (1 - tx) * ty);
            add(x1, y1, tx * ty);
            if (a <= 0)
                continue;
            const auto byte = [](double v) {
                return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
            };
            out.set(x, y, {byte(r / a), byte(g / a), byte(b / a), byte(a)});
        }
    return out;
}
}  // namespace

engine::Picture resample(const engine::Picture& p, int w, int h) {
    if (w > p.width() && h > p.height())
        return enlarge(p, w, h);
    engine::Picture out(w, h);
    const float sx = static_cast<float>(p.width()) / w, sy = static_cast<float>(p.height()) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Averages premultiplied, so transparent pixels do not darken the edges.
            const int x0 = static_cast<int>(x * sx), y0 = static_cast<int>(y * sy);
            const int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            const int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int yy = y0; yy < y1 && yy < p.height(); ++yy)
                for (int xx = x0; xx < x1 && xx < p.width(); ++xx) {
                    const engine::Color c = p.at(xx, yy);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++n;
                }
            if (a <= 0 || n == 0)
                continue;
            out.set(x, y,
                    {static_cast<std::uint8_t>(r / a), static_cast<std::uint8_t>(g / a),
                     static_cast<std::uint8_t>(b / a), static_cast<std::uint8_t>(a / n)});
        }
    return out;
}
