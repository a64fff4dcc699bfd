#include "engine/scene3d/PictureFit.h"

#include <algorithm>

namespace engine {

PictureFit PictureFit::cover(Vec2 picture, Vec2 screen) {
    if (picture.x <= 0 || picture.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return {};
    const float k = std::max(screen.x / picture.x, screen.y / picture.y);
    return {k, {(screen.x - picture.x * k) * 0.5f, (screen.y - picture.y * k) * 0.5f}};
}

}  // namespace engine
