#pragma once

#include <filesystem>

namespace engine {
class Resources;
}

namespace globelens {

// Stores the packaged dataset pair (Tracking/Quorvane) in `folder` when no dataset is stored
// there yet, so that runs without the dataset server find a local copy. Each file is written as
// a download is (temporary name, synced, renamed into place), the DAT file before the XML file,
// which marks the pair complete. Failures are logged.
void storePackagedDataset(const engine::Resources& resources, const std::filesystem::path& folder);

}  // namespace globelens
