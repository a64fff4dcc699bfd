#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tracker/OneEuroFilter.h"

namespace {

// Still input loses most of its jitter; a steady motion is followed with little lag.
TEST(OneEuroFilter, RemovesJitterAtRestAndFollowsMotion) {
    tracker::OneEuroFilter still({1.0, 4.0, 1.0});
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.002);
    double rawSpread = 0.0, filteredSpread = 0.0, previousRaw = 0.5, previousFiltered = 0.5;
    still.filter(0.5, 1.0 / 30);
    for (int i = 0; i < 300; ++i) {
        const double raw = 0.5 + noise(random);
        const double filtered = still.filter(raw, 1.0 / 30);
        rawSpread += std::abs(raw - previousRaw);
        filteredSpread += std::abs(filtered - previousFiltered);
        previousRaw = raw;
        previousFiltered = filtered;
    }
    EXPECT_LT(filteredSpread, 0.3 * rawSpread);

    tracker::OneEuroFilter moving({1.0, 4.0, 1.0});
    double value = 0.0, filtered = 0.0;
    for (int i = 0; i < 60; ++i) {
        value = 0.3 * i / 30.0;  // 0.3 units per second
        filtered = moving.filter(value, 1.0 / 30);
    }
    EXPECT_LT(value - filtered, 0.02);
    EXPECT_GE(value - filtered, 0.0);
}

TEST(OneEuroFilter, FirstSampleAndZeroTimeStepPassUnchanged) {
    tracker::OneEuroFilter f;
    EXPECT_DOUBLE_EQ(f.filter(2.0, 0.1), 2.0);
    EXPECT_DOUBLE_EQ(f.filter(5.0, 0.0), 2.0);
    f.reset();
    EXPECT_DOUBLE_EQ(f.filter(5.0, 0.1), 5.0);
}

}  // namespace
