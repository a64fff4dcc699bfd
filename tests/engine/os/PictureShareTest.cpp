#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/PictureShare.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
struct Environment {
    std::map<std::string, std::optional<std::string>> saved;
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ~Environment() {
        for (const auto& [name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
};

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PicturesFolder, TheVariableThenUserDirsThenPicturesInTheHome) {
    testsupport::TempDir home;
    home.write(".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    testsupport::TempDir config;
    config.write("user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    struct Case {
        std::optional<std::string> variable, configHome;
        bool userDirs;
        fs::path want;
    } cases[] = {
        {"/media/shots", std::nullopt, true, "/media/shots"},
        {"relative/shots", std::nullopt, true, home.path() / "Bilder"},
        {std::nullopt, std::nullopt, true, home.path() / "Bilder"},
        {std::nullopt, config.path().string(), true, "/srv/photos"},
        {std::nullopt, std::nullopt, false, home.path() / "Pictures"},
    };
    for (const Case& c : cases) {
        Environment env;
        env.set("HOME", home.path().string());
        env.set("XDG_PICTURES_DIR", c.variable);
        env.set("XDG_CONFIG_HOME", c.configHome);
        if (!c.userDirs)
            fs::remove(home.path() / ".config/user-dirs.dirs");
        EXPECT_EQ(engine::userPicturesFolder(), c.want) << c.variable.value_or("-");
    }
}

struct DesktopShare : ::testing::Test {
    testsupport::TempDir dir;
    fs::path pictures = dir.path() / "Pictures" / "new";
    fs::path photo = dir.write("data/my photo's \"best\" $HOME.png", "PNG one");
};

TEST_F(DesktopShare, KeepingCopiesIntoTheFolderWithoutReplacingAnEarlierCopy) {
    engine::DesktopPictureShare share([this] { return pictures; });
    EXPECT_EQ(share.keep(photo, "GlobeLens-JZ-20261224-101500.png"),
              pictures / "GlobeLens-JZ-20261224-101500.png");
    std::ofstream(photo, std::ios::binary) << "PNG two";
    EXPECT_EQ(share.keep(photo, "GlobeLens-JZ-20261224-101500.png"),
              pictures / "GlobeLens-JZ-20261224-101500-2.png");
    EXPECT_EQ(read(pictures / "GlobeLens-JZ-20261224-101500.png"), "PNG one");
    EXPECT_EQ(read(pictures / "GlobeLens-JZ-20261224-101500-2.png"), "PNG two");
    EXPECT_THROW(share.keep(dir.path() / "missing.png", "x.png"), fs::filesystem_error);
}

TEST_F(DesktopShare, TheViewerGetsThePathAsItsOneArgument) {
    const fs::path record = dir.path() / "viewer.txt";
    const std::string viewer = dir.write(
        "viewer", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.string() + "'\n");
    ::chmod(viewer.c_str(), 0700);
    engine::DesktopPictureShare share([this] { return pictures; }, viewer);
    EXPECT_EQ(share.view(photo).get(), 0);
    EXPECT_EQ(read(record), "1\n" + photo.string() + "\n");

    engine::DesktopPictureShare none([this] { return pictures; },
                                     (dir.path() / "no-such-viewer").string());
    EXPECT_THROW(none.view(photo), std::runtime_error);
}

}  // namespace
