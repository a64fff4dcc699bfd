#include "tracker/GlobeLayout.h"

#include <simdjson.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tracker {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

[[noreturn]] void fail(const std::string& source, const std::string& problem) {
    throw std::runtime_error(source + ": " + problem);
}

std::string where(std::size_t variant, std::size_t target) {
    return "variants[" + std::to_string(variant) + "].targets[" + std::to_string(target) + "]";
}

simdjson::dom::element member(simdjson::dom::object object, std::string_view key,
                              const std::string& source, const std::string& at) {
    simdjson::dom::element value;
    if (object[key].get(value) != simdjson::SUCCESS) {
        fail(source, "missing \"" + std::string(key) + "\" in " + at);
    }
    return value;
}

double number(simdjson::dom::object object, std::string_view key, const std::string& source,
              const std::string& at) {
    double value = 0.0;
    if (member(object, key, source, at).get_double().get(value) != simdjson::SUCCESS ||
        !std::isfinite(value)) {
        fail(source, "\"" + std::string(key) + "\" in " + at + " is not a number");
    }
    return value;
}

std::string text(simdjson::dom::object object, std::string_view key, const std::string& source,
                 const std::string& at) {
    std::string_view value;
    if (member(object, key, source, at).get_string().get(value) != simdjson::SUCCESS) {
        fail(source, "\"" + std::string(key) + "\" in " + at + " is not a string");
    }
    return std::string(value);
}

Vec3 scaled(const Vec3& v, double s) {
    return {v[0] * s, v[1] * s, v[2] * s};
}

Vec3 sum(const Vec3& a, const Vec3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

}  // namespace

Vec3 globeNormal(double latitude, double longitude) {
    const double phi = latitude * kDegrees, lambda = longitude * kDegrees;
    return {std::cos(phi) * std::sin(lambda), std::sin(phi), -std::cos(phi) * std::cos(lambda)};
}

Vec3 globeNorth(double latitude, double longitude) {
    const double phi = latitude * kDegrees, lambda = longitude * kDegrees;
    return {-std::sin(phi) * std::sin(lambda), std::cos(phi), std::sin(phi) * std::cos(lambda)};
}

Vec3 globeEast(double /*latitude*/, double longitude) {
    const double lambda = longitude * kDegrees;
    return {std::cos(lambda), 0.0, std::sin(lambda)};
}

double angularDistanceDegrees(double lat1, double lon1, double lat2, double lon2) {
    const Vec3 a = globeNormal(lat1, lon1), b = globeNormal(lat2, lon2);
    const Vec3 cross{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                     a[0] * b[1] - a[1] * b[0]};
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(std::hypot(cross[0], cross[1], cross[2]), dot) / kDegrees;
}

GlobeLayout GlobeLayout::parse(std::string_view json, const std::string& source) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (const auto error = parser.parse(json.data(), json.size()).get(root)) {
        fail(source, std::string("not valid JSON (") + simdjson::error_message(error) + ")");
    }
    simdjson::dom::object top;
    if (root.get_object().get(top) != simdjson::SUCCESS) {
        fail(source, "the root is not an object");
    }
    GlobeLayout layout;
    layout.dataset_ = text(top, "dataset", source, "the root");
    layout.diameter_ = number(top, "diameter", source, "the root");
    if (layout.diameter_ <= 0.0) {
        fail(source, "\"diameter\" must be above 0");
    }
    simdjson::dom::array variants;
    if (member(top, "variants", source, "the root").get_array().get(variants) !=
        simdjson::SUCCESS) {
        fail(source, "\"variants\" is not an array");
    }
    std::set<std::string, std::less<>> names;
    for (simdjson::dom::element v : variants) {
        const std::size_t vi = layout.variants_.size();
        const std::string at = "variants[" + std::to_string(vi) + "]";
        simdjson::dom::object variant;
        simdjson::dom::array targets;
        if (v.get_object().get(variant) != simdjson::SUCCESS) {
            fail(source, at + " is not an object");
        }
        if (member(variant, "targets", source, at).get_array().get(targets) != simdjson::SUCCESS) {
            fail(source, "\"targets\" in " + at + " is not an array");
        }
        GlobeVariant parsed;
        for (simdjson::dom::element t : targets) {
            const std::string tat = where(vi, parsed.targets.size());
            simdjson::dom::object object;
            if (t.get_object().get(object) != simdjson::SUCCESS) {
                fail(source, tat + " is not an object");
            }
            GlobeTarget target;
            target.name = text(object, "name", source, tat);
            target.latitude = number(object, "latitude", source, tat);
            target.longitude = number(object, "longitude", source, tat);
            target.heading = number(object, "heading", source, tat);
            target.width = number(object, "width", source, tat);
            std::string_view place;
            if (object["place"].get_string().get(place) == simdjson::SUCCESS) {
                target.place = std::string(place);
            }
            if (target.name.empty()) {
                fail(source, "empty \"name\" in " + tat);
            }
            if (target.latitude < -90.0 || target.latitude > 90.0) {
                fail(source, "latitude of target \"" + target.name + "\" is outside -90..90");
            }
            if (target.width <= 0.0) {
                fail(source, "width of target \"" + target.name + "\" must be above 0");
            }
            if (!names.insert(target.name).second) {
                fail(source, "target \"" + target.name + "\" appears twice");
            }
            parsed.targets.push_back(std::move(target));
        }
        layout.variants_.push_back(std::move(parsed));
    }
    if (layout.variants_.empty()) {
        fail(source, "\"variants\" is empty");
    }
    return layout;
}

GlobeLayout GlobeLayout::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path.string() + ": cannot be read");
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return parse(contents.str(), path.string());
}

std::optional<GlobeLayout::Found> GlobeLayout::find(std::string_view name) const {
    for (std::size_t v = 0; v < variants_.size(); ++v) {
        for (const GlobeTarget& t : variants_[v].targets) {
            if (t.name == name) {
                return Found{v, &t};
            }
        }
    }
    return std::nullopt;
}

GlobeTargetFrame GlobeLayout::frame(const GlobeTarget& target) const {
    return targetFrame(target, radius());
}

GlobeTargetFrame targetFrame(const GlobeTarget& target, double radius) {
    GlobeTargetFrame f;
    f.normal = globeNormal(target.latitude, target.longitude);
    f.north = globeNorth(target.latitude, target.longitude);
    f.east = globeEast(target.latitude, target.longitude);
    f.centre = scaled(f.normal, radius);
    const double h = target.heading * kDegrees;
    // Clockwise from north seen from outside: heading 90 points east, and the right edge is a
    // further quarter turn clockwise.
    f.top = sum(scaled(f.north, std::cos(h)), scaled(f.east, std::sin(h)));
    f.right = sum(scaled(f.north, -std::sin(h)), scaled(f.east, std::cos(h)));
    return f;
}

}  // namespace tracker
