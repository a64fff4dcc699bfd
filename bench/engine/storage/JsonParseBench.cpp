// Parsing speed of the city lists: several megabytes parsed at the start of the weather scene,
// inside one frame. Figures are bytes of JSON per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "testsupport/TempDir.h"

namespace {

constexpr std::size_t targetBytes = 5 * 1024 * 1024;

// Deterministic, so every run parses the same text.
class Random {
  public:
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double unit() { return next() / 4294967296.0; }

  private:
    std::uint32_t state_ = 2463534242u;
};

std::string chineseName(Random& random, const char* suffix) {
    static const std::vector<std::string> syllables = {
        "北", "京", "上", "海", "广", "州", "深", "圳", "天", "津", "重", "庆", "成", "都",
        "杭", "南", "武", "汉", "西", "安", "长", "沙", "昆", "明", "东", "城", "朝", "阳",
        "河", "山", "江", "湖", "宁", "德", "兴", "华", "新", "平", "安", "康", "福", "建"};
    std::string name;
    const int length = 2 + static_cast<int>(random.next() % 3);
    for (int i = 0; i < length; ++i)
        name += syllables[random.next() % syllables.size()];
    return name + suffix;
}

// An array of {"city", "district", "lat", "lng"} objects; coordinates are numbers in some
// entries and numeric text in others, as real city lists mix them.
const std::string& cityList() {
    static const std::string text = [] {
        Random random;
        std::string out = "[\n";
        bool first = true;
        while (out.size() < targetBytes) {
            const std::string city = chineseName(random, "市");
            const int districts = 1 + static_cast<int>(random.next() % 12);
            for (int d = 0; d < districts; ++d) {
                const double lat = 18.0 + random.unit() * 35.0;
                const double lng = 73.0 + random.unit() * 62.0;
                char coordinates[96];
                if (random.next() % 2)
                    std::snprintf(coordinates, sizeof coordinates,
                                  "\"lat\": \"%.6f\", \"lng\": \"%.6f\"", lat, lng);
                else
                    std::snprintf(coordinates, sizeof coordinates, "\"lat\": %.6f, \"lng\": %.6f",
                                  lat, lng);
                out += first ? "  " : ",\n  ";
                first = false;
                out += "{\"city\": \"" + city + "\", \"district\": \"" + chineseName(random, "区") +
                       "\", " + coordinates + "}";
            }
        }
        out += "\n]\n";
        return out;
    }();
    return text;
}

// The list with room past its end for the parser to read in place, as the resource reader leaves.
std::string paddedCityList() {
    std::string padded = cityList();
    padded.reserve(padded.size() + engine::JsonDocument::padding);
    return padded;
}

void parsePadded(benchmark::State& state) {
    const std::string padded = paddedCityList();
    for (auto _ : state) {
        auto document =
            engine::JsonDocument::parsePadded(padded, padded.capacity(), "File/Json/ChinaCity");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * padded.size()));
}
BENCHMARK(parsePadded)->Name("CityList/ParsePadded")->Unit(benchmark::kMillisecond);

// The first table of a run: no parser left by an earlier document, its buffers are new memory.
void parseFresh(benchmark::State& state) {
    const std::string padded = paddedCityList();
    for (auto _ : state) {
        state.PauseTiming();
        engine::JsonDocument::releaseSpareParser();
        state.ResumeTiming();
        auto document =
            engine::JsonDocument::parsePadded(padded, padded.capacity(), "File/Json/ChinaCity");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * padded.size()));
}
BENCHMARK(parseFresh)->Name("CityList/ParsePaddedFirstOfRun")->Unit(benchmark::kMillisecond);

void parseCopy(benchmark::State& state) {
    const std::string& text = cityList();
    for (auto _ : state) {
        auto document = engine::JsonDocument::parse(text, "File/Json/ChinaCity");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parseCopy)->Name("CityList/ParseWithCopy")->Unit(benchmark::kMillisecond);

// Parse and read every member through the checked accessors, as the city table loader does.
void parseAndRead(benchmark::State& state) {
    const std::string padded = paddedCityList();
    std::int64_t entries = 0;
    for (auto _ : state) {
        const auto document =
            engine::JsonDocument::parsePadded(padded, padded.capacity(), "File/Json/ChinaCity");
        std::size_t nameBytes = 0;
        float sum = 0;
        for (const auto value : document.rootArray()) {
            const auto entry = value.asObject();
            nameBytes += engine::requireString(entry, "city").size();
            nameBytes += engine::requireString(entry, "district").size();
            sum += engine::requireFloat(entry, "lat") + engine::requireFloat(entry, "lng");
            ++entries;
        }
        benchmark::DoNotOptimize(nameBytes);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * padded.size()));
    state.SetItemsProcessed(entries);
}
BENCHMARK(parseAndRead)->Name("CityList/ParseAndReadAll")->Unit(benchmark::kMillisecond);

// From the packaged file (in the page cache) to a parsed document.
void loadResource(benchmark::State& state) {
    const testsupport::TempDir assets;
    std::filesystem::create_directories(assets.path() / "File/Json");
    std::ofstream(assets.path() / "File/Json/ChinaCity.json", std::ios::binary) << cityList();
    const engine::Resources resources(assets.path());
    for (auto _ : state) {
        auto document = resources.json("File/Json/ChinaCity");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cityList().size()));
}
BENCHMARK(loadResource)->Name("CityList/ResourceJson")->Unit(benchmark::kMillisecond);

}  // namespace
