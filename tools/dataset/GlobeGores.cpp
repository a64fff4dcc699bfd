#include "GlobeGores.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tracker/ImageIo.h"

namespace tracker {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = kPi / 180.0;
constexpr double kSeamDegrees = 1e-9;

double dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Bilinear sample of an RGB picture at pixel coordinates (pixel centres at integers + 0.5
// are not assumed: (0, 0) is the first pixel's centre). `wrapX` wraps columns around.
Rgb8 sample(const Image& picture, double x, double y, bool wrapX) {
    const int w = picture.width(), h = picture.height();
    x = wrapX ? x : std::clamp(x, 0.0, w - 1.0);
    y = std::clamp(y, 0.0, h - 1.0);
    const double fx = std::floor(x), fy = std::floor(y);
    const double ax = x - fx, ay = y - fy;
    auto column = [&](double c) {
        int i = static_cast<int>(c);
        if (wrapX) {
            i = ((i % w) + w) % w;
        }
        return std::clamp(i, 0, w - 1);
    };
    const int x0 = column(fx), x1 = column(fx + 1.0);
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, h - 1);
    const std::uint8_t* r0 = picture.row(y0);
    const std::uint8_t* r1 = picture.row(y1);
    Rgb8 out{};
    for (int c = 0; c < 3; ++c) {
        const double top = r0[x0 * 3 + c] * (1.0 - ax) + r0[x1 * 3 + c] * ax;
        const double bottom = r1[x0 * 3 + c] * (1.0 - ax) + r1[x1 * 3 + c] * ax;
        out[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::lround(top * (1.0 - ay) + bottom * ay));
    }
    return out;
}

Image rgb(Image picture) {
    return picture.format() == PixelFormat::Rgb8 ? std::move(picture)
                                                 : convertImage(picture.view(), PixelFormat::Rgb8);
}

// Longitude difference folded into -180..180.
double wrapDegrees(double d) {
    d = std::fmod(d + 180.0, 360.0);
    return d < 0.0 ? d + 180.0 : d - 180.0;
}

}  // namespace

GlobeSurface::GlobeSurface(Image map, std::vector<Sticker> stickers, double radiusMetres,
                           double printedWidthScale)
    : map_(rgb(std::move(map))), radius_(radiusMetres) {
    if (map_.empty()) {
        throw std::runtime_error("the world map is empty");
    }
    for (Sticker& s : stickers) {
        if (s.picture.empty()) {
            throw std::runtime_error("target '" + s.target.name + "' has no picture");
        }
        const GlobeTargetFrame f = targetFrame(s.target, 1.0);
        Placed p;
        p.centre = f.normal;
        p.top = f.top;
        p.right = f.right;
        p.width = s.target.width * printedWidthScale;
        p.height = p.width * s.picture.height() / s.picture.width();
        p.reach = std::min(kPi, 0.5 * std::hypot(p.width, p.height) / radius_ + 1e-3);
        p.picture = rgb(std::move(s.picture));
        placed_.push_back(std::move(p));
    }
}

Rgb8 GlobeSurface::colour(double latitude, double longitude) const {
    const Vec3 n = globeNormal(latitude, longitude);
    // Later stickers cover earlier ones.
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        const Placed& s = *it;
        const double c = dot(n, s.centre);
        const double across = dot(n, s.right), up = dot(n, s.top);
        const double sine = std::hypot(across, up);
        const double theta = std::atan2(sine, c);
        if (theta > s.reach) {
            continue;
        }
        // Along the surface from the centre, in the picture's own directions.
        const double arc = radius_ * theta;
        const double x = sine > 1e-12 ? arc * across / sine : 0.0;
        const double y = sine > 1e-12 ? -arc * up / sine : 0.0;
        const double u = (x / s.width + 0.5) * s.picture.width() - 0.5;
        const double v = (y / s.height + 0.5) * s.picture.height() - 0.5;
        if (u < -0.5 || v < -0.5 || u > s.picture.width() - 0.5 || v > s.picture.height() - 0.5) {
            continue;
        }
        return sample(s.picture, u, v, false);
    }
    const double u = (longitude + 180.0) / 360.0 * map_.width() - 0.5;
    const double v = (90.0 - latitude) / 180.0 * map_.height() - 0.5;
    return sample(map_, u, v, true);
}

GoreLayout::GoreLayout(int gores, double radiusMm, double tabMm)
    : gores_(gores), radius_(radiusMm), tab_(tabMm) {
    if (gores < 3 || radiusMm <= 0.0 || tabMm < 0.0) {
        throw std::invalid_argument("bad gore layout");
    }
}

std::string GoreLayout::name(std::size_t piece) const {
    return std::to_string(gore(piece) + 1) + (north(piece) ? "N" : "S");
}

double GoreLayout::centralMeridian(int gore) const {
    return -180.0 + (gore + 0.5) * 360.0 / gores_;
}

double GoreLayout::lengthMm() const {
    return 0.5 * kPi * radius_;
}

double GoreLayout::halfWidthMm(double y) const {
    return radius_ * (kPi / gores_) * std::cos(std::clamp(y / radius_, 0.0, 0.5 * kPi));
}

std::size_t GoreLayout::pieceAt(double latitude, double longitude) const {
    const double turn = std::fmod(longitude + 180.0, 360.0);
    const double east = turn < 0.0 ? turn + 360.0 : turn;
    const int g = std::min(gores_ - 1, static_cast<int>((east + kSeamDegrees) / (360.0 / gores_)));
    return static_cast<std::size_t>(g) + (latitude >= 0.0 ? 0u : static_cast<std::size_t>(gores_));
}

PointMm GoreLayout::toPiece(std::size_t piece, double latitude, double longitude) const {
    const double phi = latitude * kDegrees;
    const double d = wrapDegrees(longitude - centralMeridian(gore(piece))) * kDegrees;
    const double y = radius_ * (north(piece) ? phi : -phi);
    return {radius_ * d * std::cos(phi), y};
}

std::optional<std::array<double, 2>> GoreLayout::placeAt(std::size_t piece, PointMm p) const {
    const double x = p[0], y = p[1];
    const bool n = north(piece);
    if (y < 0.0 || y > lengthMm() || (!n && y == 0.0)) {
        return std::nullopt;
    }
    const double phi = y / radius_;
    const double c = std::cos(phi);
    // Decided by longitude, half-open like pieceAt(); the margin keeps a place exactly on a
    // seam on the same side whichever way it was rounded.
    const double half = 180.0 / gores_;
    const double d = c > 1e-12 ? x / (radius_ * c) / kDegrees : 0.0;
    if (d < -half - kSeamDegrees || d >= half - kSeamDegrees ||
        std::abs(x) > halfWidthMm(y) + 1e-9) {
        return std::nullopt;
    }
    const double lon = centralMeridian(gore(piece)) + d;
    return std::array<double, 2>{(n ? phi : -phi) / kDegrees, lon};
}

namespace {
// Points along the cut line; the east tab shares them so that the two meet exactly.
constexpr int kOutlineSteps = 48;
}  // namespace

std::vector<PointMm> GoreLayout::outline(std::size_t piece) const {
    (void)piece;
    constexpr int kSteps = kOutlineSteps;
    std::vector<PointMm> points;
    for (int i = 0; i <= kSteps; ++i) {
        const double y = lengthMm() * i / kSteps;
        points.push_back({halfWidthMm(y), y});
    }
    for (int i = kSteps - 1; i >= 0; --i) {
        const double y = lengthMm() * i / kSteps;
        points.push_back({-halfWidthMm(y), y});
    }
    return points;
}

std::vector<std::vector<PointMm>> GoreLayout::tabs(std::size_t piece) const {
    std::vector<std::vector<PointMm>> result;
    if (tab_ <= 0.0) {
        return result;
    }
    // East edge: the strip outside the edge, cut back where the gore grows narrower than the
    // tab and chamfered at both ends so that it folds under cleanly.
    const double a = radius_ * kPi / gores_;
    double end = lengthMm();
    while (end > 0.0 && halfWidthMm(end) < tab_) {
        end -= 0.5;
    }
    if (end > 3.0 * tab_) {
        constexpr int kSteps = 32;
        std::vector<PointMm> inner, outer;
        for (int i = 0; lengthMm() * i / kOutlineSteps < end; ++i) {
            const double y = lengthMm() * i / kOutlineSteps;
            inner.push_back({halfWidthMm(y), y});
        }
        inner.push_back({halfWidthMm(end), end});
        for (int i = 0; i <= kSteps; ++i) {
            const double y = end * i / kSteps;
            const double slope = -a / radius_ * std::sin(y / radius_);  // dx/dy along the edge
            const double norm = std::hypot(1.0, slope);
            const double ox = halfWidthMm(y) + tab_ / norm, oy = y - tab_ * slope / norm;
            if (oy >= tab_ && oy <= end - tab_) {
                outer.push_back({ox, oy});
            }
        }
        std::vector<PointMm> tab(inner.begin(), inner.end());
        tab.insert(tab.end(), outer.rbegin(), outer.rend());
        result.push_back(std::move(tab));
    }
    if (north(piece)) {
        result.push_back({{-a, 0.0}, {a, 0.0}, {a - tab_, -tab_}, {-a + tab_, -tab_}});
    }
    return result;
}

std::array<double, 4> GoreLayout::extent(std::size_t piece) const {
    const double a = radius_ * kPi / gores_;
    return {-a, north(piece) ? -tab_ : 0.0, a + tab_, lengthMm()};
}

GoreRaster renderPiece(const GoreLayout& gores, std::size_t piece, const GlobeSurface& surface,
                       double dpi, double bleedMm) {
    GoreRaster r;
    r.north = gores.north(piece);
    r.pixelsPerMm = dpi / 25.4;
    const double a = gores.halfWidthMm(0.0);
    r.left = -a - bleedMm;
    const double span = gores.lengthMm() + bleedMm;
    r.top = r.north ? gores.lengthMm() : -bleedMm;
    const int cols = static_cast<int>(std::ceil(2.0 * (a + bleedMm) * r.pixelsPerMm));
    const int rows = static_cast<int>(std::ceil(span * r.pixelsPerMm));
    r.picture = Image(cols, rows, PixelFormat::Rgb8);
    const double radius = gores.radiusMm();
    const double central = gores.centralMeridian(gores.gore(piece));
    for (int row = 0; row < rows; ++row) {
        const double offset = (row + 0.5) / r.pixelsPerMm;
        const double y = r.north ? r.top - offset : r.top + offset;
        std::uint8_t* out = r.picture.row(row);
        const double yc = std::clamp(y, 0.0, gores.lengthMm());
        const double hw = gores.halfWidthMm(yc) + bleedMm;
        const double phi = yc / radius;
        const double c = std::cos(phi);
        for (int col = 0; col < cols; ++col, out += 3) {
            const double x = r.left + (col + 0.5) / r.pixelsPerMm;
            if (std::abs(x) > hw) {
                out[0] = out[1] = out[2] = 255;
                continue;
            }
            const double lon = central + (c > 1e-9 ? x / (radius * c) : 0.0) / kDegrees;
            const Rgb8 rgb = surface.colour((r.north ? phi : -phi) / kDegrees, lon);
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
        }
    }
    return r;
}

Rgb8 sampleAssembled(const GoreLayout& gores, const std::vector<GoreRaster>& rasters,
                     double latitude, double longitude) {
    const std::size_t piece = gores.pieceAt(latitude, longitude);
    const GoreRaster& r = rasters.at(piece);
    const PointMm p = gores.toPiece(piece, latitude, longitude);
    const double col = (p[0] - r.left) * r.pixelsPerMm - 0.5;
    const double row = (r.north ? r.top - p[1] : p[1] - r.top) * r.pixelsPerMm - 0.5;
    return sample(r.picture, col, row, false);
}

Image assembledPatch(const GoreLayout& gores, const std::vector<GoreRaster>& rasters,
                     const GlobeTargetFrame& frame, double radiusMetres, double sizeMetres,
                     int pixels) {
    Image patch(pixels, pixels, PixelFormat::Rgb8);
    const double metresPerPixel = sizeMetres / pixels;
    for (int row = 0; row < pixels; ++row) {
        std::uint8_t* out = patch.row(row);
        const double y = (row + 0.5) * metresPerPixel - 0.5 * sizeMetres;
        for (int col = 0; col < pixels; ++col, out += 3) {
            const double x = (col + 0.5) * metresPerPixel - 0.5 * sizeMetres;
            const double rho = std::hypot(x, y);
            const double theta = std::min(rho / radiusMetres, kPi);
            Vec3 n = frame.normal;
            if (rho > 1e-12) {
                const double s = std::sin(theta) / rho;
                for (std::size_t i = 0; i < 3; ++i) {
                    n[i] = std::cos(theta) * frame.normal[i] +
                           s * (x * frame.right[i] - y * frame.top[i]);
                }
            }
            const double lat = std::asin(std::clamp(n[1], -1.0, 1.0)) / kDegrees;
            const double lon = std::atan2(n[0], -n[2]) / kDegrees;
            const Rgb8 rgb = sampleAssembled(gores, rasters, lat, lon);
            out[0] = rgb[0];
            out[1] = rgb[1];
            out[2] = rgb[2];
        }
    }
    return patch;
}

}  // namespace tracker
