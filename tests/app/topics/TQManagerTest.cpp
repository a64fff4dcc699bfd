#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "TQ/TQManager.h"
#include "app/core/SingletonRegistry.h"
#include "engine/Engine.h"
#include "engine/Resources.h"

using namespace globelens;

// The packaged tables: the Chinese list first (city, then its districts), then the world's.
TEST(TQManager, ParsesTheContentThenTheChineseThenTheWorldCities) {
    SingletonRegistry::resetAll();
    engine::Engine eng;
    eng.provide(std::make_shared<engine::Resources>(GLOBELENS_ASSETS_DIR));
    TQManager& m = TQManager::GetInstance();
    EXPECT_EQ(m.manager, 1800u);
    ASSERT_GT(m.Citys.size(), 30000u);
    EXPECT_EQ(m.Citys[0], "北京市");
    EXPECT_EQ(m.Citys[1], "东城区");
    EXPECT_EQ(m.Citylat.size(), m.Citys.size());
    EXPECT_EQ(m.Citylng.size(), m.Citys.size());
    EXPECT_EQ(*m.cities.search("")->name, "北京市");
    EXPECT_EQ(*m.cities.search("成都")->name, "成都市");
    EXPECT_EQ(*m.cities.search("Lhasa")->name, "Lhasa");
    EXPECT_EQ(*m.cities.search("New York City")->name, "New York City");
    EXPECT_FALSE(m.cities.search("lhasa"));
    // Chinese names as a child types them: simplified characters, Hong Kong and Macau by name.
    const std::pair<const char*, const char*> typed[] = {{"纽约", "纽约市"},
                                                         {"澳门", "澳门特别行政区"},
                                                         {"香港", "香港特别行政区"},
                                                         {"伦敦", "伦敦"}};
    for (const auto& [text, name] : typed) {
        const auto match = m.cities.search(text);
        ASSERT_TRUE(match) << text;
        EXPECT_EQ(*match->name, name) << text;
    }
    // The globe's places come first, from the content table.
    EXPECT_EQ(m.TQChineseNames.at("Lhasa"), "拉萨");
    SingletonRegistry::resetAll();
}
