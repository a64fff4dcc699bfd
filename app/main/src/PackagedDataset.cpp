#include "PackagedDataset.h"

#include <string>
#include <system_error>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace globelens {

void storePackagedDataset(const engine::Resources& resources, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(folder / "Quorvane.xml", error))
        return;
    const auto xml = resources.resolve("Tracking/Quorvane", engine::ResourceKind::Text);
    if (!xml) {
        engine::Log::warning("no packaged dataset to store");
        return;
    }
    fs::path dat = *xml;
    dat.replace_extension(".dat");
    fs::create_directories(folder, error);
    if (!error)
        fs::copy_file(dat, folder / "Quorvane.dat", fs::copy_options::overwrite_existing, error);
    // Renamed into place so that a half-copied XML never stands for the dataset.
    const fs::path temp = folder / ".Quorvane.xml.download";
    if (!error)
        fs::copy_file(*xml, temp, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(temp, folder / "Quorvane.xml", error);
    if (error)
        engine::Log::error("cannot store the packaged dataset in " + folder.string() + ": " +
                           error.message());
}

}  // namespace globelens
