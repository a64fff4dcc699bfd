#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/Pose.h"

namespace tracker {

// Where one printed target sits on the physical globe. Angles in degrees, lengths in metres.
struct GlobeTarget {
    std::string name;
    double latitude = 0.0;   // north positive
    double longitude = 0.0;  // east positive
    // Direction the picture's top edge points, clockwise from north seen from outside.
    double heading = 0.0;
    double width = 0.0;  // printed width; the height follows from the picture's aspect
    // Free text naming the place (optional in the file).
    std::string place;
};

// One printed globe: its set of targets.
struct GlobeVariant {
    std::vector<GlobeTarget> targets;
};

// A target's directions in the globe frame (unit vectors) and its centre (metres).
struct GlobeTargetFrame {
    Vec3 centre;
    Vec3 normal;  // outwards
    Vec3 north;
    Vec3 east;
    Vec3 top;    // towards the picture's top edge
    Vec3 right;  // towards the picture's right edge, seen from outside
};

// The globe frame: origin at the centre, +y towards the north pole, longitude 0 on the equator
// at -z, longitude 90E at +x. These are the engine's left-handed axes (seen from outside, east
// is to the right of north), so a frame's vectors are not a tracker Pose as they stand.
Vec3 globeNormal(double latitude, double longitude);
// Tangents at (latitude, longitude); at the poles north is taken along longitude's meridian.
Vec3 globeNorth(double latitude, double longitude);
Vec3 globeEast(double latitude, double longitude);

// A target's frame on a globe of that radius.
GlobeTargetFrame targetFrame(const GlobeTarget& target, double radius);

// The layout file of a dataset: which target sits where on a globe of which diameter.
class GlobeLayout {
  public:
    struct Found {
        std::size_t variant;
        const GlobeTarget* target;
    };

    // Throws std::runtime_error naming the problem (and `source` when given).
    static GlobeLayout parse(std::string_view text, const std::string& source = "globe layout");
    static GlobeLayout load(const std::filesystem::path& path);

    const std::string& dataset() const { return dataset_; }
    double diameter() const { return diameter_; }
    double radius() const { return 0.5 * diameter_; }
    const std::vector<GlobeVariant>& variants() const { return variants_; }
    std::optional<Found> find(std::string_view name) const;

    // On the globe of this layout's diameter.
    GlobeTargetFrame frame(const GlobeTarget& target) const;

  private:
    std::string dataset_;
    double diameter_ = 0.0;
    std::vector<GlobeVariant> variants_;
};

// Angle in degrees between two places on the sphere.
double angularDistanceDegrees(double lat1, double lon1, double lat2, double lon2);

}  // namespace tracker
