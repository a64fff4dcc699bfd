#pragma once

#include <memory>
#include <string>

#include "engine/media/Picture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A picture made at run time (a screenshot, a downloaded or decoded picture) or a packaged one,
// drawn tinted over the node's rectangle. Setting one source clears the other.
class RawImage : public Graphic {
  public:
    const std::string& picture() const { return picture_; }
    void setPicture(std::string path) {
        picture_ = std::move(path);
        texture_.reset();
    }
    const std::shared_ptr<const Picture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<const Picture> texture) {
        texture_ = std::move(texture);
        picture_.clear();
    }
    bool hasPicture() const { return texture_ || !picture_.empty(); }

  private:
    std::string picture_;
    std::shared_ptr<const Picture> texture_;
};

}  // namespace engine::ui
