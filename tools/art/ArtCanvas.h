#pragma once

#include <vector>

#include "engine/media/Picture.h"

// A picture in floating point for drawing: straight-alpha colours composed with "over".
struct Rgbaf {
    float r = 0, g = 0, b = 0, a = 0;
};

class ArtCanvas {
  public:
    ArtCanvas(int width, int height) : w_(width), h_(height), px_(width * height) {}

    int width() const { return w_; }
    int height() const { return h_; }
    Rgbaf& at(int x, int y) { return px_[y * w_ + x]; }

    // Lays `c` over the pixel with coverage `k` (0..1).
    void over(int x, int y, Rgbaf c, float k);
    // A rounded rectangle (corner radius r), anti-aliased, filled by a vertical gradient.
    void roundedRect(float x, float y, float w, float h, float r, Rgbaf top, Rgbaf bottom);
    // Its soft shadow: the shape blurred by `blur` pixels, moved down by `drop`.
    void shadow(float x, float y, float w, float h, float r, float blur, float drop, float alpha);
    // A ring outline of the rounded rectangle, `width` pixels wide.
    void outline(float x, float y, float w, float h, float r, float width, Rgbaf c);
    // Another picture drawn at (x, y), scaled to w x h: box filtered, or bilinear when enlarged.
    void draw(const engine::Picture& p, float x, float y, float w, float h);

    engine::Picture toPicture() const;

  private:
    int w_, h_;
    std::vector<Rgbaf> px_;
};

// Signed distance from a point to a rounded rectangle: negative inside.
float roundedRectDistance(float px, float py, float x, float y, float w, float h, float r);
// A picture scaled down (or up) to w x h, averaging the source pixels each one covers.
engine::Picture resample(const engine::Picture& p, int w, int h);
