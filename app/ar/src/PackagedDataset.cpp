#include "app/ar/PackagedDataset.h"

#include <cerrno>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/ReplaceFile.h"
#include "engine/Resources.h"

namespace globelens {

namespace {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::system_error(errno, std::generic_category(), "cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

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
    try {
        engine::createPrivateFolders(folder);
        engine::replaceFile(folder / "Quorvane.dat", readBytes(dat));
        // Where the targets sit on the globe goes with the pair.
        fs::path layout = *xml;
        layout.replace_extension(".globe.json");
        if (fs::exists(layout))
            engine::replaceFile(folder / "Quorvane.globe.json", readBytes(layout));
        engine::replaceFile(folder / "Quorvane.xml",
                            readBytes(*xml));  // last: it marks the pair complete
    } catch (const std::exception& e) {
        engine::Log::error("cannot store the packaged dataset in " + folder.string() + ": " +
                           e.what());
    }
}

}  // namespace globelens
