#include <gtest/gtest.h>

#include <string>

#include "app/weather/CityTable.h"
#include "engine/Json.h"

using globelens::CityTable;

namespace {

CityTable table(const std::string& china, const std::string& world) {
    CityTable t;
    const auto c = engine::JsonDocument::parse(china, "china");
    t.addChina(c.rootArray());
    const auto w = engine::JsonDocument::parse(world, "world");
    t.addWorld(w.rootArray());
    return t;
}

const char* kChina = R"([
  {"city": "成都市", "district": "武侯区", "lat": 30.64, "lng": 104.04},
  {"city": "成都市", "district": "成都市", "lat": 1, "lng": 2},
  {"city": "成都市", "district": "锦江区", "lat": "30.65", "lng": "104.08"},
  {"city": "拉萨市", "district": "城关区", "lat": 29.65, "lng": 91.1}
])";
const char* kWorld = R"([
  {"English": "Chengdu", "Chinandega": "成都", "lat": 30.66, "lng": 104.06},
  {"English": "Paris", "Chinandega": "巴黎", "lat": 48.85, "lng": 2.35},
  {"English": "成都市", "Chinandega": "Lhasa", "lat": 9, "lng": 9},
  {"English": "Paris", "Chinandega": "Paris", "lat": 33.66, "lng": -95.55}
])";

}  // namespace

TEST(CityTable, NamesInLoadOrderEachOnceWithTheFirstCoordinates) {
    const CityTable t = table(kChina, kWorld);
    const std::vector<std::string> order = {"成都市", "武侯区", "锦江区", "拉萨市", "城关区",
                                            "Chengdu", "成都", "Paris", "巴黎", "Lhasa"};
    EXPECT_EQ(t.Citys, order);
    // A city takes its first district's place; later mentions change nothing.
    EXPECT_FLOAT_EQ(t.Citylat.at("成都市"), 30.64f);
    EXPECT_FLOAT_EQ(t.Citylng.at("成都市"), 104.04f);
    EXPECT_FLOAT_EQ(t.Citylat.at("锦江区"), 30.65f);
    EXPECT_FLOAT_EQ(t.Citylat.at("Paris"), 48.85f);
    EXPECT_EQ(t.Citylat.size(), t.Citys.size());
    EXPECT_EQ(t.Citylng.size(), t.Citys.size());
}

TEST(CityTable, SearchTakesTheFirstNameContainingTheText) {
    const CityTable t = table(kChina, kWorld);
    const struct {
        const char* text;
        const char* found;  // null: no match
    } cases[] = {
        {"", "成都市"},       // every name contains the empty text
        {"成都", "成都市"},   // the earlier name wins over the exact one
        {"区", "武侯区"},     // a single character: the first in load order
        {"Par", "Paris"},
        {"paris", nullptr},  // case-sensitive
        {"Lhasa", "Lhasa"},
        {"ＰＡＲＩＳ", nullptr},  // no width folding
        {"Tokyo", nullptr},
    };
    for (const auto& c : cases) {
        const auto match = t.search(c.text);
        if (!c.found) {
            EXPECT_FALSE(match) << c.text;
            continue;
        }
        ASSERT_TRUE(match) << c.text;
        EXPECT_EQ(*match->name, c.found) << c.text;
        EXPECT_FLOAT_EQ(match->lat, t.Citylat.at(c.found));
    }
}

TEST(CityTable, AnObjectWithoutItsKeysOrANumberStopsTheLoad) {
    for (const char* bad : {R"([{"city": "A", "district": "B", "lat": 1}])",
                            R"([{"city": "A", "district": "B", "lat": "north", "lng": 2}])"})
        EXPECT_THROW(table(bad, "[]"), engine::JsonError) << bad;
    EXPECT_THROW(table("[]", R"([{"English": "A", "lat": 1, "lng": 2}])"), engine::JsonError);
}
