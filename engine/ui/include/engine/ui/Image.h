#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A packaged picture (a resource path without extension, empty for none) drawn tinted by the
// colour over the node's rectangle; with no picture, a plain rectangle of the colour.
class Image : public Graphic {
  public:
    const std::string& picture() const { return picture_; }
    void setPicture(std::string path) { picture_ = std::move(path); }
    bool hasPicture() const { return !picture_.empty(); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool v) { preserveAspect_ = v; }

  private:
    std::string picture_;
    bool preserveAspect_ = false;
};

}  // namespace engine::ui
