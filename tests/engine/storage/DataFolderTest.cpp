#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>
#include <vector>

#include "engine/DataFolder.h"

namespace engine {
namespace {

// Each test runs in a process of its own, so changing the environment is local to it.
TEST(UserDataFolder, FollowsTheXdgDataHome) {
    ::setenv("HOME", "/home/pupil", 1);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(userDataFolder("GlobeLens"), "/home/pupil/.local/share/GlobeLens");
    ::setenv("XDG_DATA_HOME", "/var/data", 1);
    EXPECT_EQ(userDataFolder("GlobeLens"), "/var/data/GlobeLens");
    // Relative and empty values are not valid XDG paths.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(userDataFolder("GlobeLens"), "/home/pupil/.local/share/GlobeLens");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(userDataFolder("GlobeLens"), "/home/pupil/.local/share/GlobeLens");
    // A folder given explicitly wins over both.
    EXPECT_EQ(userDataFolder("GlobeLens", std::filesystem::path("/tmp/run")), "/tmp/run");
}

TEST(DataDirArgument, ReadsBothSpellingsAndTheLastWins) {
    using Args = std::vector<const char*>;
    EXPECT_EQ(dataDirArgument(Args{"app"}), std::nullopt);
    EXPECT_EQ(dataDirArgument(Args{}), std::nullopt);
    EXPECT_EQ(dataDirArgument(Args{"app", "--data-dir", "/d"}), std::filesystem::path("/d"));
    EXPECT_EQ(dataDirArgument(Args{"app", "--data-dir=/e", "--other"}),
              std::filesystem::path("/e"));
    EXPECT_EQ(dataDirArgument(Args{"--data-dir=/a", "--data-dir", "/b"}),
              std::filesystem::path("/b"));
    EXPECT_EQ(dataDirArgument(Args{"app", "--data-dirs=/x"}), std::nullopt);
    EXPECT_THROW(dataDirArgument(Args{"app", "--data-dir"}), std::invalid_argument);
    EXPECT_THROW(dataDirArgument(Args{"app", "--data-dir="}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
