#pragma once

#include <functional>
#include <string_view>

namespace tracker {

enum class LogLevel { Info, Warning, Error };

const char* toString(LogLevel level);

// Receives every line the tracker writes. The host app forwards it to its own log.
using LogCallback = std::function<void(LogLevel level, std::string_view text)>;

// Replaces the log receiver; an empty callback restores the default, which writes
// "[level] tracker: text" lines to standard error. Safe to call from any thread.
void setLogCallback(LogCallback callback);

void log(LogLevel level, std::string_view text);

// OpenCV writes its own warnings (a camera that does not open, a missing video back end)
// straight to standard error and offers no receiver for them; the tracker says what failed in
// its own lines instead. Silences OpenCV's for the process.
void silenceOpenCvLog();

}  // namespace tracker
