#include "engine/PictureShare.h"

#include <system_error>

#include "engine/ProcessSpawn.h"

namespace engine {

namespace fs = std::filesystem;

fs::path DesktopPictureShare::keep(const fs::path& picture, const std::string& fileName) {
    const fs::path folder = folder_();
    fs::create_directories(folder);
    const fs::path name(fileName);
    for (int n = 1;; ++n) {
        const fs::path target =
            folder / (n == 1 ? name
                             : fs::path(name.stem().string() + "-" + std::to_string(n) +
                                        name.extension().string()));
        // Never over an earlier copy: a name that is taken fails and the next one is tried.
        std::error_code taken;
        if (fs::copy_file(picture, target, fs::copy_options::none, taken))
            return target;
        if (taken != std::errc::file_exists)
            throw fs::filesystem_error("cannot keep the picture", picture, target, taken);
    }
}

std::shared_future<int> DesktopPictureShare::view(const fs::path& picture) {
    return spawnDetached(viewer_, {fs::absolute(picture).string()});
}

}  // namespace engine
