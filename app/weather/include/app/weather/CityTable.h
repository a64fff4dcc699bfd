#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class JsonArray;
}

namespace globelens {

// Every place name the weather search knows, in load order, with its coordinates. The three
// hold the same names; a name is added to all of them at once and only the first object that
// names a place decides its coordinates.
struct CityTable {
    std::vector<std::string> Citys;
    std::unordered_map<std::string, float> Citylng;
    std::unordered_map<std::string, float> Citylat;

    struct Match {
        const std::string* name;
        float lng;
        float lat;
    };

    // The Chinese list: objects with "city", "district", "lat", "lng"; a city comes before its
    // first district. A missing key or a coordinate that is not a number throws JsonError.
    void addChina(const engine::JsonArray& objects);
    // The world list: objects with "English", "Chinandega", "lat", "lng".
    void addWorld(const engine::JsonArray& objects);

    // The first name, in load order, that contains `text` byte for byte.
    std::optional<Match> search(std::string_view text) const;

  private:
    void add(std::string name, float lat, float lng);
    // Each object gives two names of one place; a name already held keeps its first place.
    void addPairs(const engine::JsonArray& objects, const char* first, const char* second);
};

}  // namespace globelens
