#include "app/main/LaunchChecks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/DataFolder.h"
#include "engine/Resources.h"
#include "tracker/ar/ArEngine.h"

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
    try {
        engine::createPrivateFolders(dataDir);
    } catch (const std::filesystem::filesystem_error& e) {
        ec = e.code();
    }
    if (ec || !std::filesystem::is_directory(dataDir))
        throw LaunchError("cannot use the data folder " + dataDir.string() + ": " +
                          (ec ? ec.message() : std::string("it is not a folder")));
    const auto probe = dataDir / ".globelens-write-test";
    ::unlink(probe.c_str());
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::write(fd, "ok", 2) == 2;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    ::unlink(probe.c_str());
    if (!written)
        throw LaunchError("cannot use the data folder " + dataDir.string() +
                          ": files cannot be written in it (" + std::strerror(error) + ")");
}

std::uintmax_t firstLaunchBytes(const std::filesystem::path& assets) {
    std::uintmax_t bytes = kFirstLaunchMargin;
    std::error_code ec;
    for (const char* file : {"Tracking/Quorvane.dat", "Tracking/Quorvane.xml"}) {
        const auto size = std::filesystem::file_size(assets / file, ec);
        if (!ec)
            bytes += size;
    }
    return bytes;
}

void checkRoomForFirstLaunch(const std::filesystem::path& dataDir, std::uintmax_t needed) {
    std::error_code ec;
    // Only the first launch stores the dataset; later ones find it there.
    if (std::filesystem::exists(dataDir / tracker::ArEngine::kDatasetFolderName / "Quorvane.xml",
                                ec))
        return;
    const auto space = std::filesystem::space(dataDir, ec);
    if (ec || space.available >= needed)
        return;
    const auto mb = [](std::uintmax_t bytes) {
        return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
    };
    throw LaunchError("cannot use the data folder " + dataDir.string() + ": it has " +
                      mb(space.available) + " free and the first start needs " + mb(needed));
}

}  // namespace globelens
