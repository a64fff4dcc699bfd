#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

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

TEST(Log, TheTerminalLeavesOutDebugLinesAndAFileKeepsThem) {
    const auto path = testing::TempDir() + "log-levels.txt";
    std::remove(path.c_str());
    auto terminal = std::make_shared<engine::StderrSink>();
    auto file = std::make_shared<engine::FileSink>(path);
    engine::Log::addSink(terminal);
    engine::Log::addSink(file);
    testing::internal::CaptureStderr();
    engine::Log::debug("the whole question bank");
    engine::Log::info("中文 ready");
    const std::string shown = testing::internal::GetCapturedStderr();
    engine::Log::removeSink(terminal);
    engine::Log::removeSink(file);
    file.reset();

    EXPECT_EQ(shown, "[info] 中文 ready\n");
    std::ifstream in(path);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "[debug] the whole question bank\n[info] 中文 ready\n");
}
