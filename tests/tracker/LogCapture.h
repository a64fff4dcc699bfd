#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/Log.h"

// Collects the tracker's log lines while alive, also those logged on the library's threads.
class LogCapture {
  public:
    LogCapture() {
        tracker::setLogCallback([this](tracker::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::string(tracker::toString(level)) + ": " + std::string(text));
        });
    }
    ~LogCapture() { tracker::setLogCallback({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int count(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines()) {
            n += l.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    bool contains(std::string_view text) const { return count(text) > 0; }
    std::string all() const {
        std::string s;
        for (const auto& l : lines()) {
            s += l + "\n";
        }
        return s;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};
