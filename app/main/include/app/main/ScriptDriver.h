#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MemorySink;
}

namespace globelens {

class AppOperator;
class AppRuntime;

// Runs a journey script against the app: one command a line (see docs/scripts.md). Commands
// operate the app through AppOperator and check what a person would see. A failed step throws
// ScriptError with "<source>:<line>: <command>: <what was expected and found>"; when the app
// quits the run ends there and run() returns normally, as it does at the script's end.
class ScriptDriver {
  public:
    // `log` is a sink already attached to the log since the run began, for expect-log; without
    // one the driver attaches its own and sees the entries from then on.
    ScriptDriver(AppRuntime& app, AppOperator& op,
                 std::shared_ptr<engine::MemorySink> log = nullptr);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    struct Outcome {
        // Lines whose command ran (comments and blank lines not counted).
        std::size_t commands = 0;
        // The line of the command during which the app quit; 0 when it did not.
        std::size_t quitAtLine = 0;
    };

    Outcome runFile(const std::filesystem::path& script);
    // `source` names the script in messages.
    Outcome runText(std::string_view text, const std::string& source);

    // Seconds a wait-scene or wait-audio waits when the line gives no limit.
    static constexpr double kDefaultWaitLimit = 10.0;

  private:
    struct Line;
    void execute(const Line& line);
    void startMeasure();

    AppRuntime& app_;
    AppOperator& op_;
    std::shared_ptr<engine::MemorySink> log_;
    bool ownsLog_ = false;
    // Entries before this one are not searched by the next expect-log.
    std::size_t logCursor_ = 0;
    // The handler count the last expect-handlers saw.
    std::optional<std::size_t> handlersSeen_;
    // Where the window of the next measure began.
    std::chrono::steady_clock::time_point measuredSince_;
    std::uint64_t measuredFrom_ = 0;
    double trackedSince_ = 0;
    std::uint64_t trackedFrom_ = 0;
};

}  // namespace globelens
