#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/main/LaunchChecks.h"
#include "app/main/Launcher.h"
#include "engine/FolderLock.h"
#include "testsupport/TempDir.h"

using namespace globelens;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataFolder, IsMadePrivateWhateverTheUmaskAndItsProbeFollowsNoLink) {
    testsupport::TempDir temp;
    const mode_t previous = ::umask(0);
    prepareDataFolder(temp.path() / "a" / "data");
    ::umask(previous);
    EXPECT_EQ(fs::status(temp.path() / "a").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(temp.path() / "a" / "data").permissions(), fs::perms::owner_all);

    const std::string victim = temp.write("victim", "keep me");
    fs::create_symlink(victim, temp.path() / "a" / "data" / ".globelens-write-test");
    prepareDataFolder(temp.path() / "a" / "data");
    EXPECT_EQ(readText(victim), "keep me");
    EXPECT_TRUE(fs::is_empty(temp.path() / "a" / "data"));
}

TEST(DataFolder, TheFirstLaunchNeedsRoomForWhatItWrites) {
    testsupport::TempDir temp;
    const auto assets = fs::path(GLOBELENS_ASSETS_DIR);
    const auto needed = firstLaunchBytes(assets);
    EXPECT_EQ(needed, fs::file_size(assets / "Tracking/Quorvane.dat") +
                          fs::file_size(assets / "Tracking/Quorvane.xml") + kFirstLaunchMargin);
    EXPECT_NO_THROW(checkRoomForFirstLaunch(temp.path(), needed));
    const std::uintmax_t tooMuch = fs::space(temp.path()).available + (1u << 30);
    try {
        checkRoomForFirstLaunch(temp.path(), tooMuch);
        ADD_FAILURE() << "no error";
    } catch (const LaunchError& e) {
        EXPECT_NE(std::string(e.what()).find("free and the first start needs"), std::string::npos)
            << e.what();
    }
    // Once the dataset is stored, later launches write little.
    temp.write("ARDatasets/Quorvane.xml", "<TrackingDataset/>");
    EXPECT_NO_THROW(checkRoomForFirstLaunch(temp.path(), tooMuch));
}

TEST(DataFolder, ASecondInstanceOnTheSameFolderIsRefused) {
    testsupport::TempDir data;
    auto held = engine::FolderLock::tryLock(data.path());
    ASSERT_TRUE(held);
    EXPECT_FALSE(engine::FolderLock::tryLock(data.path()));

    const std::string dir = data.path().string();
    const char* args[] = {"--headless", "--data-dir", dir.c_str(), "--max-frames", "1"};
    std::ostringstream out, err;
    EXPECT_EQ(launch(args, out, err), 1);
    EXPECT_EQ(err.str(), "globelens: the data folder " + dir + " is in use by another globelens\n");

    held.reset();
    EXPECT_TRUE(engine::FolderLock::tryLock(data.path()));
}

}  // namespace
