#pragma once

#include <filesystem>

namespace engine {
class Resources;
}

namespace globelens {

// Stores the packaged dataset pair (Tracking/Quorvane) in `folder` when no dataset is stored
// there yet, so that runs without the dataset server find a local copy. The DAT file is copied
// before the XML file, which marks the pair complete. Failures are logged.
void storePackagedDataset(const engine::Resources& resources, const std::filesystem::path& folder);

}  // namespace globelens
