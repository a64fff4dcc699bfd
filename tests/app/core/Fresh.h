#pragma once

#include <gtest/gtest.h>

#include "app/core/SingletonRegistry.h"

// Every test starts and ends without managers or a notice center.
struct Fresh : ::testing::Test {
    void SetUp() override { globelens::SingletonRegistry::resetAll(); }
    void TearDown() override { globelens::SingletonRegistry::resetAll(); }
};
