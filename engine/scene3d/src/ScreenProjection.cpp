#include "engine/scene3d/ScreenProjection.h"

#include <cmath>

#include "engine/scene3d/PictureFit.h"

namespace engine {

namespace {
constexpr float kDeg = 0.017453292519943295f;
}

ScreenProjection ScreenProjection::fromFieldOfView(float verticalDegrees, Vec2 screen) {
    const float f = 1.0f / std::tan(verticalDegrees * 0.5f * kDeg);
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    return {screen, {f / aspect, f}, {}};
}

ScreenProjection ScreenProjection::fromPicture(const CameraIntrinsics& k, Vec2 screen) {
    if (!k.valid() || screen.x <= 0 || screen.y <= 0)
        return fromFieldOfView(60, screen);
    const PictureFit fit = PictureFit::cover(k.pictureSize, screen);
    // Intrinsics count from pixel centres, the fit from pixel corners.
    const Vec2 centre = fit.toScreen({k.cx + 0.5f, k.cy + 0.5f});
    return {screen,
            {2 * fit.scale * k.fx / screen.x, 2 * fit.scale * k.fy / screen.y},
            {2 * centre.x / screen.x - 1, 1 - 2 * centre.y / screen.y}};
}

Vec3 ScreenProjection::toScreen(Vec3 c) const {
    if (c.z == 0)
        return {screenSize.x * 0.5f, screenSize.y * 0.5f, 0};
    const float nx = c.x / c.z * scale.x + shift.x;
    const float ny = c.y / c.z * scale.y + shift.y;
    return {(nx + 1) * 0.5f * screenSize.x, (ny + 1) * 0.5f * screenSize.y, c.z};
}

Vec3 ScreenProjection::direction(Vec2 screen) const {
    const float nx = screenSize.x > 0 ? screen.x / screenSize.x * 2 - 1 : 0;
    const float ny = screenSize.y > 0 ? screen.y / screenSize.y * 2 - 1 : 0;
    return {(nx - shift.x) / scale.x, (ny - shift.y) / scale.y, 1};
}

}  // namespace engine
