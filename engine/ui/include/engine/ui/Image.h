#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A packaged picture (a resource path without extension, empty for none) drawn tinted by the
// colour over the node's rectangle; with no picture, a plain rectangle of the colour. With a
// slice border, the picture's corners (that many picture pixels in from each edge) keep their
// shape at the canvas's scale while its edges stretch along and its middle both ways: a rounded
// panel or button at any shape.
class Image : public Graphic {
  public:
    const std::string& picture() const { return picture_; }
    void setPicture(std::string path) { picture_ = std::move(path); }
    bool hasPicture() const { return !picture_.empty(); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool v) { preserveAspect_ = v; }
    float sliceBorder() const { return sliceBorder_; }
    void setSliceBorder(float pixels) { sliceBorder_ = pixels; }

  private:
    std::string picture_;
    bool preserveAspect_ = false;
    float sliceBorder_ = 0;
};

}  // namespace engine::ui
