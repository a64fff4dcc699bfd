#include <gtest/gtest.h>

#include <memory>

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
    SingletonRegistry::resetAll();
}
