// Loading the two packaged city tables and searching the whole list, beside a plain load of the
// same files into std::map and std::string.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "app/weather/CityTable.h"
#include "engine/Json.h"
#include "engine/Resources.h"

namespace {

const engine::Resources& resources() {
    static const engine::Resources r(GLOBELENS_ASSETS_DIR);
    return r;
}

globelens::CityTable load() {
    globelens::CityTable table;
    auto china = resources().json("File/Json/ChinaCity");
    table.addChina(china->rootArray());
    auto world = resources().json("File/Json/WorldCity");
    table.addWorld(world->rootArray());
    return table;
}

void BM_LoadCityTables(benchmark::State& state) {
    std::size_t names = 0;
    for (auto _ : state) {
        globelens::CityTable table = load();
        names = table.Citys.size();
        benchmark::DoNotOptimize(table);
    }
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_LoadCityTables)->Unit(benchmark::kMillisecond);

// The same files into std::map<std::string, float> and a list, without the table's reservations.
void BM_LoadIntoStdMap(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> names;
        std::map<std::string, float> lat, lng;
        auto add = [&](std::string n, float a, float o) {
            if (lat.contains(n))
                return;
            lat[n] = a;
            lng[n] = o;
            names.push_back(std::move(n));
        };
        auto china = resources().json("File/Json/ChinaCity");
        for (const engine::JsonValue v : china->rootArray()) {
            const auto o = v.asObject();
            const float a = o.require("lat").asFloat(), g = o.require("lng").asFloat();
            add(o.require("city").asText(), a, g);
            add(o.require("district").asText(), a, g);
        }
        auto world = resources().json("File/Json/WorldCity");
        for (const engine::JsonValue v : world->rootArray()) {
            const auto o = v.asObject();
            const float a = o.require("lat").asFloat(), g = o.require("lng").asFloat();
            add(o.require("English").asText(), a, g);
            add(o.require("Chinandega").asText(), a, g);
        }
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_LoadIntoStdMap)->Unit(benchmark::kMillisecond);

// A text no name contains: the search walks the whole list.
void BM_SearchWholeList(benchmark::State& state) {
    const globelens::CityTable table = load();
    for (auto _ : state)
        benchmark::DoNotOptimize(table.search("Zzqx"));
    state.counters["names"] = static_cast<double>(table.Citys.size());
}
BENCHMARK(BM_SearchWholeList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
