#include "app/main/LaunchChecks.h"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/Resources.h"

namespace globelens {

namespace {
struct Required {
    const char* path;
    engine::ResourceKind kind;
};
const Required kRequired[] = {
    {"Scenes/Start", engine::ResourceKind::Scene},
    {"Scenes/Load", engine::ResourceKind::Scene},
    {"Scenes/Main", engine::ResourceKind::Scene},
    {"Scenes/Choose", engine::ResourceKind::Scene},
    {"File/Json/UIPlanes", engine::ResourceKind::Text},
    {"UI/Load", engine::ResourceKind::Template},
    {"UI/Main", engine::ResourceKind::Template},
    {"UI/Choose", engine::ResourceKind::Template},
    {"Sources/BGM", engine::ResourceKind::Audio},
    {"Sources/Effect", engine::ResourceKind::Audio},
};
}  // namespace

void checkAssetsFolder(const std::filesystem::path& assets) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec))
        throw LaunchError("the assets folder " + assets.string() + " does not exist");
    const engine::Resources resources(assets);
    for (const auto& r : kRequired)
        if (!resources.resolve(r.path, r.kind))
            throw LaunchError("the assets folder " + assets.string() +
                              " is incomplete: it has no " + r.path);
}

void prepareDataFolder(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir))
        throw LaunchError("cannot use the data folder " + dataDir.string() + ": " +
                          (ec ? ec.message() : std::string("it is not a folder")));
    const auto probe = dataDir / ".globelens-write-test";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        if (!out.flush())
            throw LaunchError("cannot use the data folder " + dataDir.string() +
                              ": files cannot be written in it");
    }
    std::filesystem::remove(probe, ec);
}

}  // namespace globelens
