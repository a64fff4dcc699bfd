#include <gtest/gtest.h>

#include <vector>

#include "engine/Subscription.h"

namespace {

using engine::Subscription;

// A subscription that counts how often it was ended.
Subscription counted(int& ends) {
    return Subscription([&ends] { ++ends; });
}

TEST(Subscription, EndsOnceWhicheverWayItGoes) {
    int reset = 0, destroyed = 0, assigned = 0, moved = 0, released = 0;
    {
        Subscription s = counted(reset);
        s.reset();
        s.reset();
        EXPECT_FALSE(s.active());

        Subscription d = counted(destroyed);
        EXPECT_TRUE(d.active());

        Subscription a = counted(assigned);
        a = counted(moved);  // the old registration ends, the new one is held
        EXPECT_EQ(assigned, 1);
        EXPECT_EQ(moved, 0);

        Subscription r = counted(released);
        r.release();
    }
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(assigned, 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(released, 0);
}

TEST(Subscription, MovesHandTheRegistrationOver) {
    int ends = 0;
    std::vector<Subscription> held;
    Subscription first = counted(ends);
    held.push_back(std::move(first));
    for (int i = 0; i < 20; ++i)  // growing the vector moves the elements
        held.push_back(Subscription());
    first.reset();  // moved from: holds nothing
    EXPECT_EQ(ends, 0);
    held.clear();
    EXPECT_EQ(ends, 1);
}

TEST(Subscription, AFailingEndDoesNotEscapeTheDestructor) {
    EXPECT_NO_THROW({ Subscription s([] { throw std::runtime_error("no memory"); }); });
    Subscription t([] { throw std::runtime_error("no memory"); });
    EXPECT_THROW(t.reset(), std::runtime_error);  // asked for, the failure reaches the caller
    EXPECT_FALSE(t.active());
}

}  // namespace
