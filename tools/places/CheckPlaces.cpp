// Checks the places of the topic objects. A topic has a geography when its entries name a
// "source"; then every entry names one and its "place" is
//   - on land on the globe's Earth picture, at sea for an entry with "on": "sea" (frozen sea,
//     "on": "ice", is white like land ice and is not told by colour);
//   - within 150 km of its reference coordinates (references.json);
// and in every ordinary topic no two cards overlap on the globe (a card stands at its entry's
// "card" when given, else at its place; a topic's "cardScale" makes its cards smaller). Land and
// sea are told by the picture's colour; the colour test is first tried on known points. Prints each
// problem and exits 1 if any.
//
//   globelens_check_places ASSETS REFERENCES
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "TopicTables.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/media/PictureCodec.h"

namespace {

constexpr double kMaxKm = 150;
constexpr double kEarthKm = 6371;
constexpr double kCoastKm = 45;  // a coastal city may fall on a sea pixel of the 1024-wide map
// A card is 0.048 x 0.06 m, 0.159 m from the centre of the 0.3 m globe (tools/scenes).
constexpr double kCardWide = 0.048 / 0.159 * 180 / std::numbers::pi;
constexpr double kCardHigh = 0.060 / 0.159 * 180 / std::numbers::pi;

double rad(double d) {
    return d * std::numbers::pi / 180;
}

struct LatLon {
    double lat = 0, lon = 0;
};

double km(LatLon a, LatLon b) {
    const double h =
        std::pow(std::sin(rad(b.lat - a.lat) / 2), 2) +
        std::cos(rad(a.lat)) * std::cos(rad(b.lat)) * std::pow(std::sin(rad(b.lon - a.lon) / 2), 2);
    return 2 * kEarthKm * std::asin(std::sqrt(std::min(1.0, h)));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Earth {
  public:
    explicit Earth(engine::Picture map) : map_(std::move(map)) {}

    // Sea is blue water: blue well above red, not below green, and dark. Land is green, brown,
    // desert or white ice. A point is judged by the majority of the 3 x 3 pixels round it.
    bool seaAt(LatLon p) const {
        const int cx = static_cast<int>((p.lon + 180) / 360 * map_.width());
        const int cy = static_cast<int>((90 - p.lat) / 180 * map_.height());
        int sea = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = ((cx + dx) % map_.width() + map_.width()) % map_.width();
                const int y = std::clamp(cy + dy, 0, map_.height() - 1);
                const engine::Color c = map_.at(x, y);
                sea += c.b > c.r + 12 && c.b + 8 >= c.g && c.r + c.g + c.b < 330;
            }
        return sea >= 5;
    }

    // Land at the point or within `reachKm` of it (a city on the shore).
    bool landNear(LatLon p, double reachKm) const {
        if (!seaAt(p))
            return true;
        const double step = 180.0 / map_.height();
        const double reach = reachKm / kEarthKm * 180 / std::numbers::pi;
        for (double dlat = -reach; dlat <= reach; dlat += step)
            for (double dlon = -reach; dlon <= reach; dlon += step) {
                const LatLon q{p.lat + dlat, p.lon + dlon / std::max(0.1, std::cos(rad(p.lat)))};
                if (km(p, q) <= reachKm && !seaAt(q))
                    return true;
            }
        return false;
    }

  private:
    engine::Picture map_;
};

// Points whose side of the shore nobody doubts, to keep the colour test honest.
struct KnownPoint {
    const char* name;
    LatLon at;
    bool sea;
};
constexpr KnownPoint kKnown[] = {
    {"Gobi", {42, 105}, false},          {"central Australia", {-25, 134}, false},
    {"Sahara", {23, 13}, false},         {"Congo basin", {0, 22}, false},
    {"Amazon", {-5, -62}, false},        {"Great Plains", {40, -100}, false},
    {"Siberia", {62, 100}, false},       {"Paris", {48.85, 2.35}, false},
    {"Greenland ice", {75, -40}, false}, {"Antarctic ice", {-80, 30}, false},
    {"mid Atlantic", {0, -30}, true},    {"central Pacific", {0, -150}, true},
    {"Indian Ocean", {-30, 80}, true},   {"Ionian Sea", {36, 18}, true},
    {"Hudson Bay", {58, -86}, true},     {"South Pacific", {-40, -120}, true},
    {"Bay of Bengal", {15, 88}, true},   {"Caspian Sea", {42, 50.5}, true},
};

struct Entry {
    std::string key;
    LatLon place;
    LatLon card;
    bool hasPlace = false;
    std::string source;
    bool sea = false;
    bool ice = false;
};

LatLon latLon(const engine::JsonValue& v) {
    const engine::JsonArray a = v.asArray();
    if (a.size() != 2)
        throw engine::JsonError(v.where() + ": expected [latitude, longitude]");
    return {a.at(0).asNumeric(), a.at(1).asNumeric()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS REFERENCES\n", argv[0]);
        return 2;
    }
    const std::string assets = argv[1];
    std::vector<std::string> problems;
    try {
        auto map = engine::loadPictureFile(assets + "/Art/Globe/Earth.jpg");
        if (!map)
            throw std::runtime_error("cannot read Art/Globe/Earth.jpg");
        const Earth earth(std::move(*map));
        for (const KnownPoint& k : kKnown)
            if (earth.seaAt(k.at) != k.sea)
                problems.push_back(std::string("the colour test takes ") + k.name + " for " +
                                   (k.sea ? "land" : "sea"));

        const auto refsText = readFile(argv[2]);
        const auto refs = engine::JsonDocument::parse(refsText, argv[2]);
        const engine::Resources resources(assets);
        TopicTables(resources).forEachContentTopic([&](const ContentTopic& topic) {
            const std::string& code = topic.code;
            std::vector<Entry> entries;
            bool geographic = false;
            for (const TopicEntry& entry : topic.entries) {
                const engine::JsonObject& o = entry.object;
                Entry e;
                e.key = entry.key;
                if (auto p = o.find("place")) {
                    e.place = e.card = latLon(*p);
                    e.hasPlace = true;
                }
                if (auto c = o.find("card"))
                    e.card = latLon(*c);
                if (auto s = o.find("source")) {
                    e.source = std::string(s->asString());
                    geographic = true;
                }
                if (auto on = o.find("on")) {
                    e.sea = on->asString() == "sea";
                    e.ice = on->asString() == "ice";
                }
                entries.push_back(e);
            }
            const auto scale = topic.settings.find("cardScale");
            const double cardScale = scale ? scale->asNumeric() : 1.0;
            const auto topicRefs = refs.rootObject().find(code);
            for (const Entry& e : entries) {
                const std::string where = code + "/" + e.key + ": ";
                if (!e.hasPlace) {
                    problems.push_back(where + "no place");
                    continue;
                }
                if (!geographic)
                    continue;
                if (e.source.empty()) {
                    problems.push_back(where + "no source for its place");
                    continue;
                }
                if (e.sea && !earth.seaAt(e.place))
                    problems.push_back(where + "should be at sea, stands on land");
                if (!e.sea && !e.ice && !earth.landNear(e.place, kCoastKm))
                    problems.push_back(where + "stands in the sea");
                const auto ref = topicRefs ? topicRefs->asObject().find(e.key) : std::nullopt;
                if (!ref || ref->asObject().require("source").asString() != e.source) {
                    problems.push_back(where +
                                       "no reference for its source (run "
                                       "tools/places/make-references.js)");
                    continue;
                }
                const LatLon at = latLon(ref->asObject().require("at"));
                const double d = km(e.place, at);
                if (d > kMaxKm)
                    problems.push_back(where + std::to_string(static_cast<int>(d)) +
                                       " km from its reference");
            }
            for (std::size_t i = 0; i < entries.size(); ++i)
                for (std::size_t j = i + 1; j < entries.size(); ++j) {
                    const LatLon a = entries[i].card, b = entries[j].card;
                    double dlon = std::fmod(std::fabs(a.lon - b.lon), 360);
                    dlon = std::min(dlon, 360 - dlon);
                    const double east = dlon * std::cos(rad((a.lat + b.lat) / 2));
                    if (east < kCardWide * cardScale &&
                        std::fabs(a.lat - b.lat) < kCardHigh * cardScale)
                        problems.push_back(code + ": the cards of " + entries[i].key + " and " +
                                           entries[j].key + " overlap");
                }
        });
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
    for (const auto& p : problems)
        std::printf("%s\n", p.c_str());
    std::printf("check-places: %zu problems\n", problems.size());
    return problems.empty() ? 0 : 1;
}
