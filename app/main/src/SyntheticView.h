#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace tracker {
class SyntheticCamera;
}

namespace globelens {

// What the synthetic camera showed in its latest frame, for checks of what the screen shows
// over it: where a printed target's points are in the camera picture. Provided as an engine
// service by runs on the synthetic camera.
class SyntheticView {
  public:
    struct Shown {
        std::string name;
        double width = 0;   // metres
        double height = 0;  // metres
    };

    SyntheticView(std::shared_ptr<const tracker::SyntheticCamera> camera, engine::Vec2 pictureSize,
                  std::vector<Shown> targets);

    engine::Vec2 pictureSize() const { return pictureSize_; }
    // The printed target of this name, or null when the camera does not show it.
    const Shown* find(std::string_view name) const;
    // The picture's pixel (pixel centres at whole numbers, y down) that shows the point x, y of
    // the target (metres from its picture's centre, x right, y down) in the latest frame;
    // nullopt when that frame did not show the target.
    std::optional<engine::Vec2> pictureAt(std::string_view name, double x, double y) const;

  private:
    std::shared_ptr<const tracker::SyntheticCamera> camera_;
    engine::Vec2 pictureSize_;
    std::vector<Shown> targets_;
};

}  // namespace globelens
