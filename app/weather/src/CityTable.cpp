#include "app/weather/CityTable.h"

#include "engine/Json.h"

namespace globelens {

void CityTable::add(std::string name, float lat, float lng) {
    Citylat.emplace(name, lat);
    Citylng.emplace(name, lng);
    Citys.push_back(std::move(name));
}

void CityTable::addPairs(const engine::JsonArray& objects, const char* first, const char* second) {
    const std::size_t more = objects.size() * 2;
    Citys.reserve(Citys.size() + more);
    Citylat.reserve(Citylat.size() + more);
    Citylng.reserve(Citylng.size() + more);
    for (const engine::JsonValue entry : objects) {
        const engine::JsonObject o = entry.asObject();
        std::string a = o.require(first).asText();
        std::string b = o.require(second).asText();
        const float lat = o.require("lat").asFloat();
        const float lng = o.require("lng").asFloat();
        if (!Citylat.contains(a))
            add(std::move(a), lat, lng);
        if (!Citylat.contains(b))
            add(std::move(b), lat, lng);
    }
}

void CityTable::addChina(const engine::JsonArray& objects) {
    addPairs(objects, "city", "district");
}

void CityTable::addWorld(const engine::JsonArray& objects) {
    addPairs(objects, "English", "Chinandega");
}

std::optional<CityTable::Match> CityTable::search(std::string_view text) const {
    for (const std::string& name : Citys)
        if (name.find(text) != std::string::npos)
            return Match{&name, Citylng.at(name), Citylat.at(name)};
    return std::nullopt;
}

}  // namespace globelens
