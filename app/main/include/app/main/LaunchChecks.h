#pragma once

#include <filesystem>
#include <stdexcept>

namespace globelens {

// A folder the app cannot run with; the message names the folder and the problem in one line.
class LaunchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The assets folder must exist and hold what the app cannot start without: its scenes, the
// plane table and templates, the music and the click.
void checkAssetsFolder(const std::filesystem::path& assets);

// Creates the data folder if needed and makes sure files can be written in it.
void prepareDataFolder(const std::filesystem::path& dataDir);

}  // namespace globelens
