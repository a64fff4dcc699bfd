#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "tracker/GlobeLayout.h"
#include "tracker/Image.h"

namespace tracker {

using Rgb8 = std::array<std::uint8_t, 3>;

// What the printed globe shows at every place: an equirectangular world map with the target
// pictures pasted on. A picture is laid onto the sphere as a sticker would be: distances and
// directions from its centre along the surface are those on the flat picture.
class GlobeSurface {
  public:
    struct Sticker {
        GlobeTarget target;
        Image picture;
    };
    // `printedWidthScale` multiplies every target's width (a globe printed at another size).
    GlobeSurface(Image map, std::vector<Sticker> stickers, double radiusMetres,
                 double printedWidthScale = 1.0);

    Rgb8 colour(double latitude, double longitude) const;
    double radius() const { return radius_; }

  private:
    struct Placed {
        Vec3 centre;
        Vec3 top;
        Vec3 right;
        double width;
        double height;
        double reach;  // angle (radians) beyond which the picture cannot reach
        Image picture;
    };
    Image map_;
    std::vector<Placed> placed_;
    double radius_;
};

// The globe's surface cut into gores along meridians, each split at the equator into a
// northern and a southern piece so that a piece is a quarter of the circumference long.
// A piece is flattened along its central meridian: y is the distance from the equator towards
// the piece's pole along that meridian, x the distance east along the parallel (millimetres).
class GoreLayout {
  public:
    GoreLayout(int gores, double radiusMm, double tabMm);

    int gores() const { return gores_; }
    std::size_t pieceCount() const { return 2 * static_cast<std::size_t>(gores_); }
    double radiusMm() const { return radius_; }
    double tabMm() const { return tab_; }
    // Pieces 0..gores-1 are northern, west to east from 180W; then the southern ones.
    bool north(std::size_t piece) const { return piece < static_cast<std::size_t>(gores_); }
    int gore(std::size_t piece) const { return static_cast<int>(piece % gores_); }
    // "1N".."12N", "1S".."12S".
    std::string name(std::size_t piece) const;
    double centralMeridian(int gore) const;
    double lengthMm() const;
    double halfWidthMm(double y) const;

    // The piece a place is printed on: gores are half-open in longitude, the equator belongs
    // to the northern pieces.
    std::size_t pieceAt(double latitude, double longitude) const;
    // Where a place falls in a piece's coordinates (outside its outline for other pieces).
    PointMm toPiece(std::size_t piece, double latitude, double longitude) const;
    // The place at a point of a piece, nullopt outside its outline.
    std::optional<std::array<double, 2>> placeAt(std::size_t piece, PointMm point) const;

    // Cut outline of the piece, and its glue tabs (on the east edge, and for northern pieces
    // along the equator), in piece coordinates.
    std::vector<PointMm> outline(std::size_t piece) const;
    std::vector<std::vector<PointMm>> tabs(std::size_t piece) const;
    // Bounding box of the piece with its tabs: min x, min y, max x, max y.
    std::array<double, 4> extent(std::size_t piece) const;

  private:
    int gores_;
    double radius_;
    double tab_;
};

// A piece printed as a picture: pixel (col, row) covers piece point
// (left + (col + 0.5) / pixelsPerMm, top -+ (row + 0.5) / pixelsPerMm), y falling down the
// picture for northern pieces (pole at the top) and rising for southern ones (equator at top).
struct GoreRaster {
    Image picture;  // RGB
    double pixelsPerMm = 0.0;
    double left = 0.0;
    double top = 0.0;
    bool north = true;
};

// Renders a piece with `bleedMm` of the neighbouring surface beyond the cut line.
GoreRaster renderPiece(const GoreLayout& gores, std::size_t piece, const GlobeSurface& surface,
                       double dpi, double bleedMm);

// The colour of the assembled globe at a place: read back from the printed piece.
Rgb8 sampleAssembled(const GoreLayout& gores, const std::vector<GoreRaster>& rasters,
                     double latitude, double longitude);

// The assembled globe around a target, unwrapped as the synthetic camera wraps a picture onto
// a sphere (distances from the centre along the surface), `sizeMetres` square, with the
// target's orientation: the target then sits in its middle at its printed size.
Image assembledPatch(const GoreLayout& gores, const std::vector<GoreRaster>& rasters,
                     const GlobeTargetFrame& frame, double radiusMetres, double sizeMetres,
                     int pixels);

}  // namespace tracker
