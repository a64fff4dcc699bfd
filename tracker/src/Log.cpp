#include "tracker/Log.h"

#include <cstdio>
#include <mutex>
#include <opencv2/core/utils/logger.hpp>
#include <string>

namespace tracker {
namespace {

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogCallback& logCallback() {
    static LogCallback callback;
    return callback;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void setLogCallback(LogCallback callback) {
    std::lock_guard lock(logMutex());
    logCallback() = std::move(callback);
}

void log(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex());
    if (logCallback()) {
        logCallback()(level, text);
        return;
    }
    std::string line = std::string("[") + toString(level) + "] tracker: ";
    line.append(text);
    line.push_back('\n');
    std::fputs(line.c_str(), stderr);
}

void silenceOpenCvLog() {
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
}

}  // namespace tracker
