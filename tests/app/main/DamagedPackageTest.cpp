#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/main/AppRuntime.h"
#include "app/main/LaunchChecks.h"
#include "app/main/Launcher.h"
#include "app/main/PackageCheck.h"
#include "testsupport/TempDir.h"

using namespace globelens;
namespace fs = std::filesystem;

namespace {

// The packaged assets with one file replaced: everything else is linked, folder by folder
// down to the replaced file.
fs::path damagedCopy(const fs::path& under, const fs::path& file, const std::string& content) {
    const fs::path source = GLOBELENS_ASSETS_DIR;
    const fs::path copy = under / "assets";
    fs::path from = source, to = copy;
    fs::create_directories(to);
    for (const auto& part : file) {
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != part)
                fs::create_symlink(entry.path(), to / entry.path().filename());
        from /= part;
        to /= part;
        if (fs::is_directory(from))
            fs::create_directory(to);
    }
    std::ofstream(to, std::ios::binary) << content;
    return copy;
}

struct Damage {
    const char* file;
    const char* content;
    const char* said;
};

}  // namespace

// Each would leave a screen stuck or empty when first used: the loading screen, the main menu
// without its agreement panel, a topic with no way back.
TEST(DamagedPackage, EndsTheRunAtItsStartWithOneLine) {
    const Damage cases[] = {
        {"File/Json/UIPlanes.json", "{\"UIPlanes\": [{\"Plane\": \"Main\"", "File/Json/UIPlanes"},
        {"File/Json/UIPlanes.json", "{\"UIPlanes\": [{\"Plane\": \"Main\", \"Path\": \"UI/No\"}]}",
         "the template \"UI/No\" of the plane \"Main\" is not in the package"},
        {"UI/Main.json", "{\"root\": {\"components\": [", "UI/Main"},
        {"File/Json/JQ.json", "{\"JQs\": [{\"index\": 1, \"ChineseName\": \"x\"}]}", "EnglishName"},
        {"File/Json/Settings.json", "not json", "File/Json/Settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::TempDir temp;
        const fs::path assets = damagedCopy(temp.path(), c.file, c.content);
        const std::string assetsArg = assets.string();
        const std::string data = (temp.path() / "data").string();
        const char* args[] = {"--headless", "--assets",   assetsArg.c_str(),
                              "--data-dir", data.c_str(), "--max-frames",
                              "5"};
        std::ostringstream out, err;
        EXPECT_EQ(launch(args, out, err), 1);
        const std::string said = err.str();
        EXPECT_TRUE(said.starts_with("globelens: ")) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(DamagedPackage, TheWholePackageChecksClean) {
    testsupport::TempDir data;
    AppRuntime app{AppOptions{GLOBELENS_ASSETS_DIR, data.path()}};
    EXPECT_NO_THROW(checkPackagedContent(app));
}
