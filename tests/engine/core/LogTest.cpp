#include <gtest/gtest.h>

#include "engine/Log.h"

TEST(Log, CaptureSeesExactTextsAndLevelsOnlyWhileAttached) {
    {
        engine::ScopedLogCapture capture;
        engine::Log::warning("1200 4事件不存在");
        engine::Log::error("jq场景不存在");
        ASSERT_EQ(capture.entries().size(), 2u);
        EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "1200 4事件不存在"));
        EXPECT_FALSE(capture.contains(engine::LogLevel::Info, "jq场景不存在"));
    }
    engine::ScopedLogCapture later;
    EXPECT_TRUE(later.entries().empty());
}
