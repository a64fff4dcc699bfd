#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/media/Picture.h"

namespace engine {

// The picture drawn behind the 3D view, full screen, while this component is enabled on an
// active node: the latest camera picture of an AR camera. An AR camera component derives from
// it (or sits next to one) and hands it each new picture; switching the component off brings
// the plain backdrop back. Overriding onEnable or onDisable must call these.
class CameraBackdrop : public Component {
  public:
    // The picture to show from the next frame on; null shows the plain backdrop.
    void setPicture(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    // Counts setPicture calls, so a renderer uploads each picture once.
    std::uint64_t version() const { return version_; }

    // The one a renderer shows: the most recently enabled one that is live, or null.
    static CameraBackdrop* current();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    std::shared_ptr<const Picture> picture_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
