#include "GlobeView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
double rad(double d) {
    return d * std::numbers::pi / 180;
}

// Bilinear look-up of the map at a direction; longitude wraps, latitude clamps.
engine::Color lookUp(const engine::Picture& map, double lat, double lon) {
    const double u = (lon + std::numbers::pi) / (2 * std::numbers::pi) * map.width() - 0.5;
    const double v = (std::numbers::pi / 2 - lat) / std::numbers::pi * map.height() - 0.5;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0, fy = v - y0;
    double acc[3] = {0, 0, 0};
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            const int x = ((x0 + dx) % map.width() + map.width()) % map.width();
            const int y = std::clamp(y0 + dy, 0, map.height() - 1);
            const double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const engine::Color c = map.at(x, y);
            acc[0] += w * c.r;
            acc[1] += w * c.g;
            acc[2] += w * c.b;
        }
    return {static_cast<std::uint8_t>(acc[0]), static_cast<std::uint8_t>(acc[1]),
            static_cast<std::uint8_t>(acc[2]), 255};
}
}  // namespace

engine::Picture globeView(const engine::Picture& map, double lat, double lon, double zoom,
                          int size) {
    engine::Picture out(size, size);
    const double r = size / 2.0, phi0 = rad(lat), lam0 = rad(lon);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const double wx = (px + 0.5 - r) / r, wy = (r - py - 0.5) / r;
            const double window = std::hypot(wx, wy);
            // Anti-aliased rim of the round window (or of the globe at zoom 1).
            const double edge = std::clamp((1 - window) * r + 0.5, 0.0, 1.0);
            if (edge <= 0)
                continue;
            const double x = wx / zoom, y = wy / zoom, rho = std::hypot(x, y);
            if (rho >= 1)
                continue;
            // The inverse orthographic projection about (lat, lon).
            const double c = std::asin(rho);
            const double pointLat = rho == 0 ? phi0
                                             : std::asin(std::cos(c) * std::sin(phi0) +
                                                         y * std::sin(c) * std::cos(phi0) / rho);
            const double pointLon =
                lam0 + std::atan2(x * std::sin(c), rho * std::cos(c) * std::cos(phi0) -
                                                       y * std::sin(c) * std::sin(phi0));
            const engine::Color e = lookUp(map, pointLat, pointLon);
            // Light from the upper left, the limb a little darker.
            const double z = std::sqrt(std::max(0.0, 1 - rho * rho));
            const double light =
                std::min(1.15, 0.55 + 0.6 * std::max(0.0, -0.35 * x + 0.45 * y + 0.82 * z));
            const auto shade = [&](std::uint8_t v) {
                return static_cast<std::uint8_t>(std::clamp(v * light, 0.0, 255.0));
            };
            out.set(px, py,
                    {shade(e.r), shade(e.g), shade(e.b),
                     static_cast<std::uint8_t>(std::lround(edge * 255))});
        }
    return out;
}
