#include <gtest/gtest.h>

#include <memory>

#include "engine/Lifeline.h"

namespace {

struct Thing : engine::Tracked {
    int value = 7;
};

TEST(Lifeline, RefOutlivesOwnerAndReportsDeath) {
    engine::WeakRef<Thing> ref;
    engine::LifelineRef life;
    {
        auto thing = std::make_unique<Thing>();
        ref = thing.get();
        life = thing->lifeline();
        EXPECT_EQ(ref->value, 7);
        EXPECT_TRUE(life.alive());
    }
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(life.alive());
    engine::LifelineRef copy = life;  // copying a dead ref is safe
    EXPECT_FALSE(copy.alive());
}

}  // namespace
