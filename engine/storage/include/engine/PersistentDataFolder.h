#pragma once

#include <filesystem>
#include <utility>

namespace engine {

// The folder where the app keeps files of its own across runs (screenshots, downloads); an
// engine service provided by whoever knows the run's data folder.
class PersistentDataFolder {
  public:
    explicit PersistentDataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& path() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

}  // namespace engine
