#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Preferences.h"
#include "testsupport/TempDir.h"
#include "tracker/Dataset.h"

namespace fs = std::filesystem;

namespace {

// How a run ended: killed at its checkpoint, or done before reaching it.
enum class Ending { Killed, Finished, Failed };

Ending run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Quiet: the log of a thousand runs says nothing the checks do not.
        std::freopen("/dev/null", "w", stderr);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return Ending::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ending::Finished : Ending::Failed;
}

std::set<std::string> keysOf(const engine::Preferences& prefs) {
    const auto keys = prefs.keys();
    return {keys.begin(), keys.end()};
}

// What the next start finds in the folder: a readable store holding every key it held before,
// each with a value the journeys write, and a dataset pair that loads or none (then the start
// stores it again). Empty when all is well.
std::string check(const fs::path& folder, const std::set<std::string>& before) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".broken-") != std::string::npos)
            return "the store was unreadable: " + entry.path().string();
    const engine::Preferences prefs(folder);
    for (const auto& key : before)
        if (!prefs.hasKey(key))
            return "lost the setting " + key;
    for (const char* key : {"Audio", "AudioEffect", "Language", "Auth"})
        if (prefs.hasKey(key) && prefs.getInt(key, -1) != 0 && prefs.getInt(key, -1) != 1)
            return std::string(key) + " holds " + std::to_string(prefs.getInt(key, -1));
    const fs::path xml = folder / "ARDatasets" / "Quorvane.xml";
    if (fs::exists(xml) && !tracker::Dataset::load(xml))
        return "the stored dataset does not load";
    return {};
}

std::uint64_t kills() {
    const char* text = std::getenv("GLOBELENS_CRASH_KILLS");
    return text && *text ? std::strtoull(text, nullptr, 10) : 100;
}

}  // namespace

// The app killed with SIGKILL at a spread of moments in its settings writes and dataset stores,
// again and again on the same folders, as a device that keeps losing power would be.
TEST(CrashLoop, EveryKillLeavesTheOldOrTheNewSettingsAndADatasetThatLoadsOrIsStoredAgain) {
    testsupport::TempDir temp;
    constexpr int kFolders = 4;
    // A later run reaches about 30 checkpoints (four a write), a first one more: the dataset
    // is stored too.
    constexpr std::uint64_t kLatestPoint = 28;
    const std::uint64_t total = kills();
    std::atomic<std::uint64_t> killed{0};
    std::mutex failuresLock;
    std::vector<std::string> failures;
    std::vector<std::thread> workers;
    for (int f = 0; f < kFolders; ++f)
        workers.emplace_back([&, f] {
            const fs::path folder = temp.path() / ("data-" + std::to_string(f));
            const auto fail = [&](const std::string& what) {
                std::lock_guard lock(failuresLock);
                failures.push_back(folder.filename().string() + ": " + what);
            };
            for (std::uint64_t i = f; i < total; i += kFolders) {
                std::set<std::string> before;
                bool accepted = false;
                if (fs::exists(folder)) {
                    const engine::Preferences prefs(folder);
                    before = keysOf(prefs);
                    accepted = prefs.getInt("Auth", 0) == 1;
                }
                const std::uint64_t point = 1 + (i * 37) % kLatestPoint;
                const std::string script = std::string(GLOBELENS_SOURCE_DIR) +
                                           "/tests/app/main/crash/" +
                                           (accepted ? "later.script" : "first.script");
                const Ending ending = run(
                    {GLOBELENS_PROGRAM, "--headless", "--data-dir", folder.string(), "--max-frames",
                     "4000", "--crash-after-writes", std::to_string(point), "--script", script});
                if (ending == Ending::Failed)
                    fail("run " + std::to_string(i) + " (kill at " + std::to_string(point) +
                         ") failed");
                killed += ending == Ending::Killed;
                if (const std::string problem = check(folder, before); !problem.empty())
                    fail("after a kill at " + std::to_string(point) + ": " + problem);
            }
            // The next start takes what the kills left and stores what is missing.
            if (run({GLOBELENS_PROGRAM, "--headless", "--data-dir", folder.string(), "--max-frames",
                     "30"}) == Ending::Failed)
                fail("the last start failed");
            if (!tracker::Dataset::load(folder / "ARDatasets" / "Quorvane.xml"))
                fail("the last start left no dataset that loads");
        });
    for (auto& w : workers)
        w.join();
    for (const auto& f : failures)
        ADD_FAILURE() << f;
    // Most runs die at their checkpoint; the rest end before reaching it.
    EXPECT_GT(killed.load(), total / 2);
}
