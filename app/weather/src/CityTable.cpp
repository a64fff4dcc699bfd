#include "app/weather/CityTable.h"

#include "engine/Json.h"

namespace globelens {

void CityTable::add(std::string name, float lat, float lng) {
    Citylat.emplace(name, lat);
    Citylng.emplace(name, lng);
    Citys.push_back(std::move(name));
}

void CityTable::addChina(const engine::JsonArray& objects) {
    const std::size_t more = objects.size() * 2;
    Citys.reserve(Citys.size() + more);
    Citylat.reserve(Citylat.size() + more);
    Citylng.reserve(Citylng.size() + more);
    for (const engine::JsonValue entry : objects) {
        const engine::JsonObject o = entry.asObject();
        std::string city = o.require("city").asText();
        std::string district = o.require("district").asText();
        const float lat = o.require("lat").asFloat();
        const float lng = o.require("lng").asFloat();
        if (!Citylat.contains(city))
            add(std::move(city), lat, lng);
        if (!Citylat.contains(district))
            add(std::move(district), lat, lng);
    }
}

void CityTable::addWorld(const engine::JsonArray& objects) {
    const std::size_t more = objects.size() * 2;
    Citys.reserve(Citys.size() + more);
    Citylat.reserve(Citylat.size() + more);
    Citylng.reserve(Citylng.size() + more);
    for (const engine::JsonValue entry : objects) {
        const engine::JsonObject o = entry.asObject();
        std::string english = o.require("English").asText();
        std::string second = o.require("Chinandega").asText();
        const float lat = o.require("lat").asFloat();
        const float lng = o.require("lng").asFloat();
        if (!Citylat.contains(english))
            add(std::move(english), lat, lng);
        if (!Citylat.contains(second))
            add(std::move(second), lat, lng);
    }
}

std::optional<CityTable::Match> CityTable::search(std::string_view text) const {
    for (const std::string& name : Citys)
        if (name.find(text) != std::string::npos)
            return Match{&name, Citylng.at(name), Citylat.at(name)};
    return std::nullopt;
}

}  // namespace globelens
