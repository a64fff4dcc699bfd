#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tracker/Log.h"

// Collects the tracker's log lines while alive.
class LogCapture {
  public:
    LogCapture() {
        tracker::setLogCallback([this](tracker::LogLevel level, std::string_view text) {
            lines_.push_back(std::string(tracker::toString(level)) + ": " + std::string(text));
        });
    }
    ~LogCapture() { tracker::setLogCallback({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const {
        for (const auto& l : lines_) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::string all() const {
        std::string s;
        for (const auto& l : lines_) {
            s += l + "\n";
        }
        return s;
    }

  private:
    std::vector<std::string> lines_;
};
